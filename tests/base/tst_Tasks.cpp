/*
 * Exercises tasks, cancellation, sleeping and the worker thread against a real event loop. Small
 * coroutine bodies write what they see into shared objects; a test starts one, pumps events until
 * a condition holds and then checks the record. HeldOperation lets a test decide when, on which
 * thread, or whether a suspended body goes on. Since queued work runs only while events are
 * processed, the checks made before pumping are as much part of the tests as those made after.
 */
#include "base/tasks/CallbackAwaiter.h"
#include "base/tasks/MainThread.h"
#include "base/tasks/SerialExecutor.h"
#include "base/tasks/Sleep.h"
#include "base/tasks/Task.h"

#include <QPointer>
#include <QTest>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

using namespace std::chrono_literals;
using namespace vellumora;

namespace {

// Runs the event loop until `done` holds; false if it does not within five seconds.
template <typename Predicate>
bool runEventsUntil(Predicate done)
{
    // The condition is tested before events are processed, so one that already holds returns at
    // once and runs nothing.
    return QTest::qWaitFor(done, 5000);
}

// Sets a flag when destroyed, to see whether a suspended task's frame was cleaned up.
struct DestructionFlag {
    // Shared with the test, because the flag must outlive the frame whose end it reports.
    std::shared_ptr<bool> destroyed;
    ~DestructionFlag() { *destroyed = true; }
};

// An operation whose completion the test keeps and calls (or drops) by hand.
struct HeldOperation {
    // Empty until a body reaches its co_await, so the tests use it as the sign that the body is
    // suspended.
    std::function<void(int)> completion;

    CallbackAwaiter<int> wait()
    {
        // The completion is moved out to the test, which then decides the fate of the waiting
        // body. The lambda keeps a bare this, so the operation must still exist when the body
        // awaits.
        return CallbackAwaiter<int>([this](auto done) { completion = std::move(done); });
    }
};

// The two lists grow together: threads.at(i) is the thread that ran steps.at(i).
struct Trace {
    QStringList steps;
    QList<QThread*> threads;
    void record(const QString& step)
    {
        steps.append(step);
        threads.append(QThread::currentThread());
    }
};

// The shared pointers are taken by value, so the coroutine frame owns its share of them across the
// suspension.
Task recordingBody(std::shared_ptr<Trace> trace, std::shared_ptr<HeldOperation> operation)
{
    trace->record(QStringLiteral("start"));
    const int value = co_await operation->wait();
    trace->record(QStringLiteral("resumed %1").arg(value));
}

Task sleepingBody(std::chrono::milliseconds duration, CancellationToken token,
                  std::shared_ptr<std::optional<SleepResult>> result)
{
    *result = co_await sleepFor(sleepOnMonotonicClock, duration, token);
}

// Hands `work` to the executor and gives the task its result.
CallbackAwaiter<bool> runOn(SerialExecutor* executor, std::function<bool()> work)
{
    // Only the pointer to the executor is captured; the executor must still exist when the task
    // awaits the result.
    return CallbackAwaiter<bool>([executor, work = std::move(work)](auto completion) {
        executor->run<bool>(work, completion);
    });
}

Task executorBody(SerialExecutor* executor, CancellationToken token,
                  std::shared_ptr<std::atomic<bool>> started, std::shared_ptr<QStringList> trace)
{
    // Stands for a long lookup that reads its caller's flag between statements.
    std::function<bool()> work = [started, token] {
        // Set before the loop, so the test can tell that the work is running and not merely
        // queued.
        started->store(true);
        // Ends only through cancellation. A test that uses this body must cancel its task, or the
        // worker thread stays in the loop.
        while (!token.isCancelled()) {
            std::this_thread::yield();
        }
        return true;
    };
    const bool sawCancellation = co_await runOn(executor, std::move(work));
    trace->append(sawCancellation ? QStringLiteral("work saw cancellation")
                                  : QStringLiteral("work ran to the end"));
    // Recorded after the co_await, so it shows where the body went on and not where the work ran.
    trace->append(isOnMainThread() ? QStringLiteral("resumed on main")
                                   : QStringLiteral("resumed elsewhere"));
}

Task ownerBody(QPointer<QObject> owner, std::shared_ptr<HeldOperation> operation,
               std::shared_ptr<QString> outcome)
{
    // The number delivered is ignored. The owner is looked at only after resuming, because it may
    // be deleted during the wait; QPointer then reads as null.
    co_await operation->wait();
    *outcome = owner ? QStringLiteral("owner alive") : QStringLiteral("owner gone");
}

Task guardedBody(std::shared_ptr<HeldOperation> operation, std::shared_ptr<bool> destroyed)
{
    // A local of the frame: its destructor runs when the body ends, or when the frame is destroyed
    // while still suspended.
    const DestructionFlag flag{std::move(destroyed)};
    co_await operation->wait();
}

} // namespace

class TasksTest : public QObject {
    Q_OBJECT

private slots:
    void unitsOfWorkRunLaterInOrderOnTheMainThread();
    void taskStepsRunOnTheMainThreadAfterTheCreator();
    void handlesCompareByIdentity();
    void cancellationCallbacksRunOnTheMainThread();
    void sleepElapses();
    void sleepEndsAtOnceWhenCancelled_data();
    void sleepEndsAtOnceWhenCancelled();
    void awaitedWorkReadsTheCancellationFlag();
    void executorRunsWorkOneAtATimeInOrder();
    void taskOutlivingItsOwnerSeesItGone();
    void droppedCompletionDestroysTheSuspendedTask();
};

void TasksTest::unitsOfWorkRunLaterInOrderOnTheMainThread()
{
    QStringList order;
    // Called on the main thread, yet the unit must be queued and not run on the spot; the empty
    // list checked below proves it.
    runOnMainThreadLater([&] { order.append("first"); });
    runOnMainThreadLater([&] { order.append("second"); });
    QThread* workerThread = nullptr;
    std::thread worker(
        [&] { runOnMainThreadLater([&] { workerThread = QThread::currentThread(); }); });
    // Joined first, so the third unit is certainly queued behind the other two before events are
    // processed.
    worker.join();
    QVERIFY(order.isEmpty());

    // The worker's unit was queued last, so once it has run, "first" and "second" must have run
    // too.
    QVERIFY(runEventsUntil([&] { return workerThread != nullptr; }));
    QCOMPARE(order, (QStringList{"first", "second"}));
    QCOMPARE(workerThread, QCoreApplication::instance()->thread());
}

void TasksTest::taskStepsRunOnTheMainThreadAfterTheCreator()
{
    auto trace = std::make_shared<Trace>();
    auto operation = std::make_shared<HeldOperation>();
    startTask([&](CancellationToken) { return recordingBody(trace, operation); });
    // Starting a task must not run its first step inside startTask().
    QVERIFY(trace->steps.isEmpty());

    QVERIFY(runEventsUntil([&] { return bool(operation->completion); }));
    // Completes the operation from a foreign thread, to show that the body does not resume there.
    std::thread worker([completion = operation->completion] { completion(7); });
    worker.join();
    // The completion has been called and the worker is gone, but the second step still waits for
    // the event loop.
    QCOMPARE(trace->steps, QStringList{"start"});

    QVERIFY(runEventsUntil([&] { return trace->steps.size() == 2; }));
    QCOMPARE(trace->steps, (QStringList{"start", "resumed 7"}));
    for (QThread* thread : trace->threads) {
        QCOMPARE(thread, QCoreApplication::instance()->thread());
    }
}

void TasksTest::handlesCompareByIdentity()
{
    // A body with nothing to do; this test is about the handles.
    const auto body = [](CancellationToken) -> Task { co_return; };
    const TaskHandle first = startTask(body);
    const TaskHandle copy = first;
    const TaskHandle second = startTask(body);
    QVERIFY(first == copy);
    QVERIFY(!(first == second));

    // A copy refers to the same task, so cancelling through it shows in the first handle and
    // leaves the second task alone.
    copy.cancel();
    QVERIFY(first.isCancelled());
    QVERIFY(!second.isCancelled());
    QVERIFY(runEventsUntil([] { return true; }));
}

void TasksTest::cancellationCallbacksRunOnTheMainThread()
{
    const CancellationToken token;
    QThread* callbackThread = nullptr;
    int calls = 0;
    const CancellationRegistration registration = token.onCancel([&] {
        callbackThread = QThread::currentThread();
        ++calls;
    });
    // Cancels from another thread; the callback must still run on the main one, which is why calls
    // can be a plain int.
    std::thread worker([&] { token.cancel(); });
    worker.join();
    QVERIFY(token.isCancelled());

    QVERIFY(runEventsUntil([&] { return calls == 1; }));
    QCOMPARE(callbackThread, QCoreApplication::instance()->thread());
    // Cancelling again must not repeat the callback. Events are processed before counting, so that
    // a wrongly queued second call would show.
    token.cancel();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);

    // A callback registered on a cancelled token still runs, later.
    bool lateCallbackRan = false;
    const CancellationRegistration late = token.onCancel([&] { lateCallbackRan = true; });
    // Registering on a cancelled token does not call back from inside onCancel(); the caller can
    // finish first.
    QVERIFY(!lateCallbackRan);
    QVERIFY(runEventsUntil([&] { return lateCallbackRan; }));
}

void TasksTest::sleepElapses()
{
    auto result = std::make_shared<std::optional<SleepResult>>();
    startTask([&](CancellationToken token) { return sleepingBody(1ms, token, result); });
    // The optional stays empty until the sleep has returned, so having a value means that the body
    // went on.
    QVERIFY(runEventsUntil([&] { return result->has_value(); }));
    QCOMPARE((*result)->status, SleepResult::Status::elapsed);
}

void TasksTest::sleepEndsAtOnceWhenCancelled_data()
{
    QTest::addColumn<bool>("cancelBeforeSleeping");
    QTest::newRow("before the sleep") << true;
    QTest::newRow("during the sleep") << false;
}

void TasksTest::sleepEndsAtOnceWhenCancelled()
{
    QFETCH(bool, cancelBeforeSleeping);
    auto result = std::make_shared<std::optional<SleepResult>>();
    // An hour: only cancellation can end it within the test's time-out.
    const TaskHandle task =
        startTask([&](CancellationToken token) { return sleepingBody(1h, token, result); });
    if (cancelBeforeSleeping) {
        // No event has been processed since the start, so the body has not begun. It must still
        // run and find its sleep cancelled.
        task.cancel();
    } else {
        // Lets the queued start run, so that the body is inside its sleep when the cancellation
        // comes. Without this the row would repeat the other one.
        QCoreApplication::processEvents();
        QVERIFY(!result->has_value());
        task.cancel();
    }
    QVERIFY(runEventsUntil([&] { return result->has_value(); }));
    QVERIFY((*result)->isCancelled());
}

void TasksTest::awaitedWorkReadsTheCancellationFlag()
{
    SerialExecutor executor;
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto trace = std::make_shared<QStringList>();
    const TaskHandle task = startTask(
        [&](CancellationToken token) { return executorBody(&executor, token, started, trace); });
    // Waits until the worker is inside the loop, so that the cancellation reaches running work and
    // not a task yet to begin.
    QVERIFY(runEventsUntil([&] { return started->load(); }));
    task.cancel();
    QVERIFY(runEventsUntil([&] { return trace->size() == 2; }));
    QCOMPARE(*trace, (QStringList{"work saw cancellation", "resumed on main"}));
}

void TasksTest::executorRunsWorkOneAtATimeInOrder()
{
    std::vector<int> order; // touched only by the worker until the last item hands it back
    // Counts the items between their first and last line. If two overlapped, the second would
    // raise it to 2 and mostAtOnce would no longer be 1.
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    std::optional<std::vector<int>> finished;
    bool ranOnWorker = true;
    {
        // The inner scope ends the executor while the test's variables, which the items capture by
        // reference, still exist.
        SerialExecutor executor;
        for (int i = 0; i < 200; ++i) {
            executor.submit([&, i] {
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                ranOnWorker = ranOnWorker && executor.isCurrentThread() && !isOnMainThread();
                order.push_back(i);
                --running;
            });
        }
        // The copy is made on the worker, after the 200 items before it; only the copy crosses to
        // the main thread.
        executor.submit([&] { runOnMainThreadLater([&, copy = order] { finished = copy; }); });
    }
    // Destroying the executor ran everything submitted before it.
    QCOMPARE(order.size(), 200u);
    // Leaving the scope ran the last item, but what it posted to the main thread still needs the
    // event loop.
    QVERIFY(runEventsUntil([&] { return finished.has_value(); }));
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(*finished, expected);
    QCOMPARE(mostAtOnce.load(), 1);
    QVERIFY(ranOnWorker);
}

void TasksTest::taskOutlivingItsOwnerSeesItGone()
{
    auto owner = std::make_unique<QObject>();
    auto operation = std::make_shared<HeldOperation>();
    auto outcome = std::make_shared<QString>();
    startTask([&](CancellationToken) {
        return ownerBody(QPointer<QObject>(owner.get()), operation, outcome);
    });
    QVERIFY(runEventsUntil([&] { return bool(operation->completion); }));

    // Deleted while the body is suspended, which is the case the QPointer is there for.
    owner.reset();
    operation->completion(1);
    QVERIFY(runEventsUntil([&] { return !outcome->isEmpty(); }));
    QCOMPARE(*outcome, QStringLiteral("owner gone"));
}

void TasksTest::droppedCompletionDestroysTheSuspendedTask()
{
    auto operation = std::make_shared<HeldOperation>();
    auto destroyed = std::make_shared<bool>(false);
    startTask([&](CancellationToken) { return guardedBody(operation, destroyed); });
    QVERIFY(runEventsUntil([&] { return bool(operation->completion); }));
    QVERIFY(!*destroyed);

    // Drops the completion without calling it. No events are processed before the next check, so
    // the frame must be destroyed at once, not later.
    operation->completion = nullptr;
    QVERIFY(*destroyed);
}

// Provides the application object and event loop these tests need, without a GUI.
QTEST_GUILESS_MAIN(TasksTest)
#include "tst_Tasks.moc"
