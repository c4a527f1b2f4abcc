#pragma once

#include <QObject>
#include <array>

class QSocketNotifier;

namespace vellumora {

// Turns SIGINT and SIGTERM into a normal end of the event loop, so that termination runs its
// usual course (the shortcut released, the panel hidden). The handler only writes a byte into a
// pipe; the event loop reads it, logs which signal came, and quits the application. One instance
// per process, created after the application object; the signals get their default handling back
// when it goes. Without a pipe the signals keep their default effect.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    ~TerminationSignals() override;

private:
    void drainAndQuit();

    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vellumora
