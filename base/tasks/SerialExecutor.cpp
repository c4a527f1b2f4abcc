/*
 * Runs work on one thread by posting it as queued calls to an object that lives there.
 */
#include "base/tasks/SerialExecutor.h"

namespace vellumora {

SerialExecutor::SerialExecutor()
    : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("SerialExecutor"));
    // A queued call runs on the thread its context object belongs to; without the move, work would
    // go to the creating thread.
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

SerialExecutor::~SerialExecutor()
{
    // Queued behind the submitted work, so that runs first.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { m_thread.quit(); }, Qt::QueuedConnection);
    // The members may be destroyed only once the worker has stopped.
    m_thread.wait();
}

void SerialExecutor::submit(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

bool SerialExecutor::isCurrentThread() const
{
    return QThread::currentThread() == &m_thread;
}

} // namespace vellumora
