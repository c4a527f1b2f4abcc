#include "ui/settings/KeyPressMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <utility>

namespace vellumora::settings {

KeyPressMonitor::KeyPressMonitor(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

KeyPressMonitor::~KeyPressMonitor()
{
    stop();
}

void KeyPressMonitor::start()
{
    if (m_isActive) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    m_isActive = true;
}

void KeyPressMonitor::stop()
{
    if (!m_isActive) {
        return;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    m_isActive = false;
}

bool KeyPressMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the application's filters once for each object it is offered to: the
    // window, then the focused widget and its parents. Consumed at its first sight, it goes no
    // further.
    if (m_isActive && event->type() == QEvent::KeyPress) {
        return m_handler(static_cast<QKeyEvent&>(*event));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vellumora::settings
