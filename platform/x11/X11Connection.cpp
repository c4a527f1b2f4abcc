#include "platform/x11/X11Connection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <X11/Xlib.h>
#include <utility>

namespace vellumora::x11 {

void Connection::Closer::operator()(Display* display) const noexcept
{
    XCloseDisplay(display);
}

Connection::Connection(const QByteArray& displayName, KeyEventHandler onKeyEvent,
                       EventHandler onOtherEvent, MappingHandler onMappingChange)
    : m_display(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()))
    , m_onKeyEvent(std::move(onKeyEvent))
    , m_onOtherEvent(std::move(onOtherEvent))
    , m_onMappingChange(std::move(onMappingChange))
{
    if (m_display == nullptr) {
        return;
    }
    m_notifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(m_display.get()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { drainQueue(); });
    if (QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance()) {
        // Only what is already queued: checking costs no system call on every sleep.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_notifier.get(),
                         [this] {
                             if (XEventsQueued(m_display.get(), QueuedAlready) > 0) {
                                 drainQueue();
                             }
                         });
    }
}

Connection::~Connection() = default;

void Connection::drainQueue()
{
    Display* const display = m_display.get();
    bool mappingChanged = false;
    // XPending reads what the socket holds without blocking; the loop ends with an empty queue.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case KeyPress:
        case KeyRelease:
            if (m_onKeyEvent) {
                m_onKeyEvent({event.type == KeyPress, event.xkey.keycode, event.xkey.state,
                              event.xkey.time});
            }
            break;
        case MappingNotify:
            // Keeps Xlib's key symbol tables current for the modifier look-ups.
            XRefreshKeyboardMapping(&event.xmapping);
            // A pointer map says nothing about keys.
            mappingChanged = mappingChanged || event.xmapping.request != MappingPointer;
            break;
        default:
            if (m_onOtherEvent) {
                m_onOtherEvent(event);
            }
            break;
        }
    }
    // One change of layout sends several notifications; the map is read once, as it ends up.
    if (mappingChanged && m_onMappingChange) {
        m_onMappingChange();
    }
}

} // namespace vellumora::x11
