/*
 * Writes a configuration into a temporary folder, starts dbus-daemon on it and takes the address
 * the daemon prints as the sign that it is ready. The address is set last, so it doubles as the
 * running state, and connect() may be used only once it is there. Connections are recorded by
 * name, so that the destructor can close them before it stops the daemon.
 */
#include "tests/wayland/PrivateSessionBus.h"

#include "tests/wayland/ChildProcess.h"

#include <QFile>
#include <QStandardPaths>

namespace vellumora::test {

namespace {

// Bounds a failure to start, not the test's timing.
constexpr int startupTimeoutMilliseconds = 30000;

// The extra rule is what admits other users; without it the daemon accepts only the user it runs
// as. The remaining rules let any connected client own any name and send to any other.
QByteArray configuration(const QString& socketPath, PrivateSessionBus::Access access)
{
    const QByteArray everyUser = access == PrivateSessionBus::Access::everyLocalUser
                                     ? QByteArrayLiteral("    <allow user=\"*\"/>\n")
                                     : QByteArray();
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path=") +
           socketPath.toUtf8() +
           QByteArrayLiteral("</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n") +
           everyUser +
           QByteArrayLiteral("    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n");
}

} // namespace

PrivateSessionBus::PrivateSessionBus(Access access)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        m_failure = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    // QTemporaryDir reports a failure to create the folder only through isValid(), so this comes
    // before the paths are built from it.
    if (!m_folder.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the bus: ") + m_folder.errorString();
        return;
    }
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    const QString socketPath = m_folder.filePath(QStringLiteral("bus"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration(socketPath, access)) < 0) {
        m_failure = QStringLiteral("cannot write the bus configuration: ") + config.errorString();
        return;
    }
    config.close();

    // With --nofork the daemon stays the process that QProcess started, so stopping that process
    // stops the bus. The address goes to descriptor 1, standard output, where readLine() waits for
    // it.
    m_daemon.setProgram(program);
    m_daemon.setArguments({QStringLiteral("--config-file=") + configPath,
                           QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // Its complaints (it cannot raise its file limit without privileges) matter only when it
    // fails to start.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    const QByteArray line = readLine(m_daemon, startupTimeoutMilliseconds);
    if (line.isEmpty()) {
        stopProcess(m_daemon);
        m_failure = QStringLiteral("dbus-daemon exited or did not report its address: ") +
                    QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    // Done after the address has arrived, because the socket file must exist before its mode can
    // be changed. The folder becomes 0711, which lets others pass through without listing it, and
    // the socket 0666, since connecting to a Unix socket takes write permission.
    if (access == Access::everyLocalUser) {
        // The folder is private and the socket takes the umask; the policy above decides.
        const bool opened =
            QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeGroup |
                                                       QFile::ExeOther) &&
            QFile::setPermissions(socketPath, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::WriteGroup |
                                                  QFile::ReadOther | QFile::WriteOther);
        if (!opened) {
            stopProcess(m_daemon);
            m_failure = QStringLiteral("cannot open the bus's socket to other users");
            return;
        }
    }
    // Every failure above returns before this line and so leaves isRunning() false.
    m_address = QString::fromUtf8(line);
}

// Qt keeps connections in a table for the whole process, under their names, so they would outlive
// this object if they were not closed here.
PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(m_connectionNames)) {
        QDBusConnection::disconnectFromBus(name);
    }
    stopProcess(m_daemon);
}

// The counter is shared by all buses of the process, because Qt hands back the existing connection
// for a name already in use. If a first bus takes numbers 1 and 2, the next begins at 3 and cannot
// be given a connection to the old one.
QDBusConnection PrivateSessionBus::connect()
{
    static int connections = 0;
    const QString name = QStringLiteral("vellumora-test-%1").arg(++connections);
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace vellumora::test
