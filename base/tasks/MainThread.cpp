/*
 * Finds the main thread through the application object, both to test for it and to queue work on
 * its event loop.
 */
#include "base/tasks/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace vellumora {

bool isOnMainThread()
{
    const QCoreApplication* const application = QCoreApplication::instance();
    // Without an application object the answer is false on every thread.
    return application != nullptr && QThread::currentThread() == application->thread();
}

void runOnMainThreadLater(std::function<void()> work)
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace vellumora
