#include "base/tasks/Sleep.h"

#include "base/tasks/MainThread.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <utility>

namespace vellumora {

namespace {

// One pending sleep. The timer is parented to the application, so a sleep that is still
// pending when the application goes away is cleaned up with it.
struct PendingSleep {
    QTimer* timer = nullptr;
    CancellationRegistration registration;
    std::function<void(SleepResult)> completion;
};

// Takes the sleep by value: disconnecting the timer releases the timer's own reference.
void finish(const std::shared_ptr<PendingSleep> sleep, SleepResult result)
{
    if (!sleep->completion) {
        return;
    }
    auto done = std::exchange(sleep->completion, {});
    sleep->registration = {};
    sleep->timer->stop();
    sleep->timer->disconnect();
    sleep->timer->deleteLater();
    done(std::move(result));
}

} // namespace

void sleepOnMonotonicClock(std::chrono::milliseconds duration, CancellationToken token,
                           std::function<void(SleepResult)> completion)
{
    if (token.isCancelled()) {
        runOnMainThreadLater([completion = std::move(completion)] {
            completion({SleepResult::Status::cancelled, {}});
        });
        return;
    }
    auto pending = std::make_shared<PendingSleep>();
    pending->completion = std::move(completion);
    pending->timer = new QTimer(QCoreApplication::instance());
    pending->timer->setTimerType(Qt::PreciseTimer);
    pending->timer->setSingleShot(true);
    QObject::connect(pending->timer, &QTimer::timeout, [pending] {
        finish(pending, {SleepResult::Status::elapsed, {}});
    });
    pending->registration = token.onCancel([weak = std::weak_ptr(pending)] {
        if (const auto sleep = weak.lock()) {
            finish(sleep, {SleepResult::Status::cancelled, {}});
        }
    });
    pending->timer->start(duration);
}

} // namespace vellumora
