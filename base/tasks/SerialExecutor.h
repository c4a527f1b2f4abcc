#pragma once

#include <QThread>
#include <functional>
#include <memory>

namespace vellumora {

// One worker thread that runs submitted work one item at a time, in submission order.
// Destruction runs the work already submitted, then stops the thread.
class SerialExecutor final {
public:
    SerialExecutor();
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;
    ~SerialExecutor();

    // Safe on any thread.
    void submit(std::function<void()> work);

    // Runs `work` on the worker and hands its result to `completion`, still on the worker.
    template <typename T>
    void run(std::function<T()> work, std::function<void(T)> completion)
    {
        submit(
            [work = std::move(work), completion = std::move(completion)] { completion(work()); });
    }

    [[nodiscard]] bool isCurrentThread() const;

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
};

} // namespace vellumora
