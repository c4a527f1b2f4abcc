#include "platform/x11/X11FocusReturn.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11WindowActivation.h"
#include "platform/x11/X11WindowProperty.h"
#include "platform/x11/X11WindowTree.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <optional>
#include <utility>

namespace vellumora::x11 {

struct FocusReturn::State {
    State(OwnWindows windows, const QByteArray& displayName)
        : connection(displayName, {})
        , ownWindows(std::move(windows))
    {
    }

    [[nodiscard]] Display* display() const noexcept { return connection.display(); }
    [[nodiscard]] bool windowManagerKeepsActiveWindow() const;
    [[nodiscard]] std::optional<Window> focusHolder() const;
    [[nodiscard]] bool isOurs(Window window) const;
    void activate(Window window) const;

    Connection connection;
    const OwnWindows ownWindows;
    Atom netActiveWindow = None;
    std::optional<Window> remembered;
};

bool FocusReturn::State::windowManagerKeepsActiveWindow() const
{
    return windowManagerSupports(display(), netActiveWindow);
}

std::optional<Window> FocusReturn::State::focusHolder() const
{
    if (windowManagerKeepsActiveWindow()) {
        const std::vector<unsigned long> active =
            windowProperty(display(), DefaultRootWindow(display()), netActiveWindow, XA_WINDOW);
        if (!active.empty() && active.front() != None) {
            return active.front();
        }
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display(), &focus, &revertTo);
    // PointerRoot, the keyboard following the pointer, is a holder of its own: sessions without
    // a window manager often run that way, and typing must go to the pointer again afterwards.
    if (focus == None || focus == DefaultRootWindow(display())) {
        return std::nullopt;
    }
    return focus;
}

bool FocusReturn::State::isOurs(Window window) const
{
    const std::optional<unsigned long> top = rootChildOf(display(), window);
    if (!top) {
        return false;
    }
    const std::vector<unsigned long> own = ownWindows ? ownWindows() : std::vector<unsigned long>{};
    return std::any_of(own.begin(), own.end(), [this, &top](unsigned long ownWindow) {
        return rootChildOf(display(), ownWindow) == top;
    });
}

void FocusReturn::State::activate(Window window) const
{
    if (windowManagerKeepsActiveWindow()) {
        // As a pager asks: the user chose this window by dismissing ours, so the window
        // manager's guard against applications stealing the focus has no reason to refuse.
        requestActiveWindow(display(), window, ActivationSource::pager, CurrentTime);
    } else {
        XSetInputFocus(display(), window, RevertToParent, CurrentTime);
    }
}

std::unique_ptr<FocusReturn> FocusReturn::create(OwnWindows ownWindows,
                                                 const QByteArray& displayName)
{
    auto state = std::make_unique<State>(std::move(ownWindows), displayName);
    Display* const display = state->display();
    if (display == nullptr) {
        return nullptr;
    }
    state->netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    return std::unique_ptr<FocusReturn>(new FocusReturn(std::move(state)));
}

FocusReturn::FocusReturn(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

FocusReturn::~FocusReturn() = default;

void FocusReturn::remember()
{
    // A window that goes away while we look is simply not remembered.
    const ErrorTrap trap(m_state->display());
    const std::optional<Window> holder = m_state->focusHolder();
    const bool worthReturning = holder && (*holder == PointerRoot || !m_state->isOurs(*holder));
    m_state->remembered = worthReturning ? holder : std::optional<Window>();
}

void FocusReturn::giveBack()
{
    const std::optional<Window> window = std::exchange(m_state->remembered, std::nullopt);
    if (!window) {
        return;
    }
    Display* const display = m_state->display();
    // The window may go away at any moment; what fails then is caught here, not fatal. The
    // trap's end also waits until the server has handled the requests.
    const ErrorTrap trap(display);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    const bool focusIsFree =
        focus == None || focus == PointerRoot || focus == DefaultRootWindow(display);
    if (!focusIsFree && !m_state->isOurs(focus)) {
        // Another application took the focus meanwhile, or ours never had it.
        return;
    }
    if (*window == PointerRoot) {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        return;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, *window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return;
    }
    m_state->activate(*window);
}

} // namespace vellumora::x11
