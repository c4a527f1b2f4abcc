#include "platform/x11/X11SelectionSource.h"

#include "base/tasks/MainThread.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringDecoder>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdint>
#include <optional>
#include <utility>

namespace vellumora::x11 {

namespace {

// More than any text the panel would look up; a longer selection is not fetched at all.
constexpr long longestFetched = 4096; // bytes

} // namespace

struct X11SelectionSource::State {
    std::unique_ptr<Connection> connection;
    Window requestor = None;
    Atom utf8String = None;
    Atom property = None;
    // The watch that the next answer goes to, told apart from earlier ones by its number.
    std::uint64_t watchNumber = 0;
    Handler onSelection;

    void answered(const XSelectionEvent& event);
    [[nodiscard]] std::optional<QString> fetchText() const;
};

namespace {

bool ownedByThisApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::clipboard()->ownsSelection();
}

} // namespace

std::optional<QString> X11SelectionSource::State::fetchText() const
{
    Display* const display = connection->display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* received = nullptr;
    // Deleting the property tells the owner that the transfer is over. The server deletes it
    // only once all of it has been read.
    const int status =
        XGetWindowProperty(display, requestor, property, 0, longestFetched / 4, True,
                           AnyPropertyType, &type, &format, &count, &remaining, &received);
    const XOwned<unsigned char> data(received);
    if (remaining > 0) {
        // Too long to be looked up: not kept on the server either.
        XDeleteProperty(display, requestor, property);
        return std::nullopt;
    }
    // A transfer in parts is announced with the type INCR: the selection is too large anyway.
    if (status != Success || type != utf8String || format != 8) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(data.get(), static_cast<qsizetype>(count)));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

void X11SelectionSource::State::answered(const XSelectionEvent& event)
{
    if (event.requestor != requestor) {
        return;
    }
    // An answer for a watch that has ended is fetched all the same, which clears the property.
    const std::optional<QString> text = event.property == None ? std::nullopt : fetchText();
    if (text && onSelection) {
        // A copy: the receiver may end the watch, which lets go of the handler.
        const Handler handler = onSelection;
        handler({*text, false});
    }
}

std::unique_ptr<X11SelectionSource> X11SelectionSource::create(const QByteArray& displayName)
{
    auto state = std::make_shared<State>();
    State* const raw = state.get();
    state->connection = std::make_unique<Connection>(displayName, Connection::KeyEventHandler(),
                                                     [raw](XEvent& event) {
                                                         if (event.type == SelectionNotify) {
                                                             raw->answered(event.xselection);
                                                         }
                                                     });
    if (!state->connection->isOpen()) {
        return nullptr;
    }
    Display* const display = state->connection->display();
    // An input-only window that is never mapped, only there to receive the owner's answers.
    XSetWindowAttributes attributes{};
    state->requestor = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0,
                                     CopyFromParent, InputOnly, CopyFromParent, 0, &attributes);
    state->utf8String = XInternAtom(display, "UTF8_STRING", False);
    state->property = XInternAtom(display, "VELLUMORA_SELECTION", False);
    return std::unique_ptr<X11SelectionSource>(new X11SelectionSource(std::move(state)));
}

X11SelectionSource::X11SelectionSource(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

X11SelectionSource::~X11SelectionSource()
{
    XDestroyWindow(m_state->connection->display(), m_state->requestor);
}

std::unique_ptr<SelectionSource::Watch> X11SelectionSource::watch(Handler onSelection)
{
    const std::uint64_t number = ++m_state->watchNumber;
    // Ends this watch, unless a later one has taken its place or the source has gone.
    const auto stop = [state = std::weak_ptr(m_state), number] {
        if (const auto alive = state.lock(); alive && alive->watchNumber == number) {
            alive->onSelection = nullptr;
        }
    };
    if (ownedByThisApplication()) {
        m_state->onSelection = std::move(onSelection);
        // Reported later, as any answer is, and only while that watch still runs.
        runOnMainThreadLater([state = std::weak_ptr(m_state), number] {
            const auto alive = state.lock();
            if (alive && alive->watchNumber == number && alive->onSelection) {
                alive->onSelection({QString(), true});
            }
        });
        return std::make_unique<StoppingWatch>(stop);
    }
    m_state->onSelection = std::move(onSelection);
    Display* const display = m_state->connection->display();
    XConvertSelection(display, XA_PRIMARY, m_state->utf8String, m_state->property,
                      m_state->requestor, CurrentTime);
    XFlush(display);
    return std::make_unique<StoppingWatch>(stop);
}

} // namespace vellumora::x11
