#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vellumora::test {

// A D-Bus session bus of the test's own, so that tests neither need nor disturb the user's. Its
// configuration names no service folders: nothing is started on demand, so a name is on this
// bus only when a test put it there. Stopped, with its connections closed, on destruction.
class PrivateSessionBus {
public:
    // Who may connect: a session bus admits only its own user, but a test running as root
    // starts its compositor's clients as another user (see HeadlessSway).
    enum class Access { ownUser, everyLocalUser };

    // Starts dbus-daemon and waits until it reports its address. On failure `isRunning()` is
    // false and `failure()` says why.
    explicit PrivateSessionBus(Access access = Access::ownUser);
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus();

    [[nodiscard]] bool isRunning() const { return !m_address.isEmpty(); }
    [[nodiscard]] const QString& address() const noexcept { return m_address; }
    [[nodiscard]] const QString& failure() const noexcept { return m_failure; }

    // A new connection to this bus, with a unique name of its own; closed when the bus stops.
    [[nodiscard]] QDBusConnection connect();

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
    QStringList m_connectionNames;
};

} // namespace vellumora::test
