#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

class QSocketNotifier;
struct _XDisplay;
union _XEvent;

namespace vellumora::x11 {

// What the hot-key code needs of an X key event.
struct KeyEvent {
    bool isPress = false;
    unsigned int keyCode = 0; // the X key code
    unsigned int state = 0;   // the modifier mask at the time of the event
    unsigned long time = 0;   // the server time of the event
};

// A private connection to an X server whose events are read on the main thread. Xlib reads
// events into its queue during other calls too (any round trip), and those no longer show on the
// socket, so the queue is also drained each time before the event loop goes to sleep. Closed on
// destruction. Needs the application object; main thread only.
class Connection {
public:
    using KeyEventHandler = std::function<void(const KeyEvent&)>;
    // Receives an event of any other kind while Xlib's queue still holds it, so that it may
    // fetch the data of a generic event.
    using EventHandler = std::function<void(_XEvent&)>;
    // Told that the server's keyboard or modifier map changed (another layout, setxkbmap,
    // xmodmap). Called once per batch of such changes, after the events read with them have
    // been handled, so that it may make requests of its own.
    using MappingHandler = std::function<void()>;

    // Connects to `displayName`, or to the display in DISPLAY when it is empty. `onKeyEvent`
    // receives every key event and `onOtherEvent` every other one, in the order of the server;
    // any handler may be empty. Check isOpen() afterwards.
    Connection(const QByteArray& displayName, KeyEventHandler onKeyEvent,
               EventHandler onOtherEvent = {}, MappingHandler onMappingChange = {});
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    [[nodiscard]] bool isOpen() const noexcept { return m_display != nullptr; }
    // The open display, for requests; null when the connection failed.
    [[nodiscard]] _XDisplay* display() const noexcept { return m_display.get(); }

private:
    void drainQueue();

    struct Closer {
        void operator()(_XDisplay* display) const noexcept;
    };

    std::unique_ptr<_XDisplay, Closer> m_display;
    KeyEventHandler m_onKeyEvent;
    EventHandler m_onOtherEvent;
    MappingHandler m_onMappingChange;
    // Declared last so that it goes first, while the display is still open.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace vellumora::x11
