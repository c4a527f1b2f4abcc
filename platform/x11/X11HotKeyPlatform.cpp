#include "platform/x11/X11HotKeyPlatform.h"

#include "base/log/Log.h"
#include "hotkey/KeyTable.h"
#include "platform/desktop/HandlerList.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyGrab.h"
#include "platform/x11/X11Modifiers.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vellumora {

namespace {

const log::Logger logger("X11HotKeyPlatform");

struct GrabbedHotKey {
    HotKeyPlatform::HotKeyID id;
    std::uint32_t bindingModifiers; // as registered, to be mapped again when the map changes
    unsigned int keyCode;
    unsigned int modifiers;    // the X modifiers it was grabbed with, locks aside
    unsigned int relevantMask; // the X modifier bits that tell shortcuts apart
    // Absent when the combination could not be grabbed again after a change of the map.
    std::optional<x11::KeyGrab> grab;
    // Between a press and its release. Holding the keys repeats the press, and only the
    // first one counts.
    bool isDown = false;

    // Grabs the combination with the X modifiers that `bits` give its binding's modifiers; the X
    // error when the server refuses, which leaves it ungrabbed.
    std::optional<int> grabWith(_XDisplay* display, const x11::ModifierBits& bits)
    {
        modifiers = x11::xModifiers(bindingModifiers, bits);
        relevantMask = x11::shortcutModifierMask(bits);
        std::variant<x11::KeyGrab, int> acquired =
            x11::KeyGrab::acquire(display, keyCode, x11::lockVariants(modifiers, bits));
        if (const int* const error = std::get_if<int>(&acquired)) {
            return *error;
        }
        grab.emplace(std::move(std::get<x11::KeyGrab>(acquired)));
        return std::nullopt;
    }
};

// The refusal `status` of a grab, in the terms of the X server at `display` (null when none is
// open), as the rest of a sentence that begins with the shortcut's name.
QString refusalOf(_XDisplay* display, std::int32_t status)
{
    switch (status) {
    case X11HotKeyPlatform::noDisplayStatus:
        return QStringLiteral("cannot be grabbed, as no X display could be opened");
    case X11HotKeyPlatform::keyCodeUnavailableStatus:
        return QStringLiteral("cannot be grabbed, as its key has no X key code");
    case BadAccess: return QStringLiteral("is already grabbed by another X client (BadAccess)");
    default: break;
    }
    if (display == nullptr) {
        return QStringLiteral("was refused by the X server with error %1").arg(status);
    }
    // The server's own name and explanation: "BadValue (integer parameter out of range ...)".
    std::array<char, 256> text{};
    XGetErrorText(display, status, text.data(), static_cast<int>(text.size()));
    return QStringLiteral("was refused by the X server: %1")
        .arg(QString::fromLocal8Bit(text.data()));
}

} // namespace

struct X11HotKeyPlatform::State {
    explicit State(const QByteArray& displayName);
    void dispatch(const x11::KeyEvent& event);
    // The keys that Alt, Super and Num Lock are on may have moved to other modifier bits: grabs
    // made with the old bits would miss the presses, or catch the wrong ones.
    void grabAgain();

    // Declared first, so that the grabs below are released while it is still open.
    x11::Connection connection;
    HandlerList<Press> handlers;
    std::map<std::uint64_t, GrabbedHotKey> hotKeys;
    std::uint64_t nextToken = 0;
};

X11HotKeyPlatform::State::State(const QByteArray& displayName)
    : connection(
          displayName, [this](const x11::KeyEvent& event) { dispatch(event); }, {},
          [this] { grabAgain(); })
{
    if (connection.isOpen()) {
        // Held keys then repeat as presses without releases in between, which tells a held
        // shortcut from one pressed again.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(connection.display(), True, &supported);
    }
}

void X11HotKeyPlatform::State::dispatch(const x11::KeyEvent& event)
{
    std::vector<HotKeyID> pressed;
    for (auto& [token, hotKey] : hotKeys) {
        if (hotKey.keyCode != event.keyCode) {
            continue;
        }
        if (!event.isPress) {
            hotKey.isDown = false;
        } else if ((event.state & hotKey.relevantMask) == hotKey.modifiers && !hotKey.isDown) {
            hotKey.isDown = true;
            pressed.push_back(hotKey.id);
        }
    }
    if (pressed.empty()) {
        return;
    }
    // The window this press brings up may take the focus for it: the toolkit's connection never
    // saw the press, and knows no time as recent.
    for (const HotKeyID id : pressed) {
        handlers.callEach(
            Press{id, ActivationContext{ActivationContext::Source::shortcut, {}, event.time}});
    }
}

void X11HotKeyPlatform::State::grabAgain()
{
    if (hotKeys.empty()) {
        return;
    }
    _XDisplay* const display = connection.display();
    const x11::ModifierBits bits = x11::readModifierBits(display);
    for (auto& [token, hotKey] : hotKeys) {
        // Released first: the new masks may share some with the old, which releasing afterwards
        // would take away again.
        hotKey.grab.reset();
        hotKey.isDown = false;
        if (const std::optional<int> error = hotKey.grabWith(display, bits)) {
            logger.error("After the keyboard map changed, the shortcut on X key code %u "
                         "%s; it stays without effect until it is registered anew.",
                         hotKey.keyCode, refusalOf(display, *error));
            continue;
        }
        logger.info("The keyboard map changed; the shortcut on X key code %u was grabbed again.",
                    hotKey.keyCode);
    }
}

X11HotKeyPlatform::X11HotKeyPlatform(const QByteArray& displayName)
    : m_state(std::make_shared<State>(displayName))
{
}

X11HotKeyPlatform::~X11HotKeyPlatform() = default;

bool X11HotKeyPlatform::isConnected() const noexcept
{
    return m_state->connection.isOpen();
}

HotKeyPlatform::Registration X11HotKeyPlatform::installPressHandler(PressHandler handler)
{
    return m_state->handlers.add(std::move(handler));
}

HotKeyPlatform::Registration X11HotKeyPlatform::registerHotKey(std::uint32_t keyCode,
                                                               std::uint32_t modifiers, HotKeyID id,
                                                               OutcomeHandler onOutcome)
{
    const auto refuse = [this, &onOutcome](Status status) {
        onOutcome(HotKeyError::registrationFailed(status, describeRefusal(status)));
        return Registration({});
    };
    const std::optional<std::uint32_t> xKeyCode = xkbKeyCode(keyCode);
    if (!xKeyCode) {
        return refuse(keyCodeUnavailableStatus);
    }
    if (!isConnected()) {
        return refuse(noDisplayStatus);
    }
    _XDisplay* const display = m_state->connection.display();
    GrabbedHotKey hotKey{id, modifiers, *xKeyCode, 0, 0, std::nullopt};
    if (const std::optional<int> error = hotKey.grabWith(display, x11::readModifierBits(display))) {
        return refuse(*error);
    }

    const std::uint64_t token = m_state->nextToken++;
    m_state->hotKeys.emplace(token, std::move(hotKey));
    onOutcome(Bound{});
    return Registration([state = std::weak_ptr(m_state), token] {
        if (const std::shared_ptr<State> current = state.lock()) {
            current->hotKeys.erase(token);
        }
    });
}

QString X11HotKeyPlatform::describeRefusal(Status status) const
{
    return refusalOf(m_state->connection.display(), status);
}

} // namespace vellumora
