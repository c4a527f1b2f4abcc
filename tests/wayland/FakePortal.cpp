/*
 * Runs a mock desktop portal as a child process and steers it over D-Bus. The constructor starts
 * it on the given bus and returns once the portal's name is registered or the start has failed.
 * After that the queries and the triggers for signals go through callMock as blocking calls on the
 * control connection, which must be connected to the same bus as the address given.
 */
#include "tests/wayland/FakePortal.h"

#include "tests/wayland/ChildProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QTest>

namespace vellumora::test {

namespace {

// Bounds a failure to start or stop, not the test's timing.
constexpr int nameTimeoutMilliseconds = 30000;

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Asks the bus itself. `bus` must be connected, and an error reply counts as not registered,
// because value() is then false.
bool portalOnBus(const QDBusConnection& bus)
{
    return bus.interface()->isServiceRegistered(portalName).value();
}

} // namespace

FakePortal::FakePortal(QDBusConnection control, const QString& busAddress,
                       const QJsonObject& parameters)
    : m_control(std::move(control))
{
    // A copy of the test's environment with the session bus address replaced, so the mock joins
    // the given bus while the test's own environment stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(VELLUMORA_SYSTEM_PYTHON),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                     QStringLiteral("--template"), QStringLiteral(VELLUMORA_FAKE_PORTAL_TEMPLATE),
                     QStringLiteral("--parameters"),
                     QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    if (!m_process.waitForStarted()) {
        m_failure = QStringLiteral("python3 could not be started: ") + m_process.errorString();
        return;
    }
    // Ends early when the process exits, instead of waiting out the 30 seconds. That also makes
    // the wait succeed, so the second isRunning() check tells an exit from a registered name.
    // qWaitFor keeps events running, which lets the process state change.
    if (!QTest::qWaitFor([this] { return !isRunning() || portalOnBus(m_control); },
                         nameTimeoutMilliseconds) ||
        !isRunning()) {
        stopProcess(m_process);
        m_failure = QStringLiteral("the fake portal did not take its name (is python3-dbusmock "
                                   "installed?)");
    }
}

FakePortal::~FakePortal()
{
    // Harmless after stop(), since stopProcess returns at once for a process that is not running.
    stopProcess(m_process);
}

bool FakePortal::stop()
{
    stopProcess(m_process);
    // The process is already reaped here, but the bus may take a moment to drop the name, and a
    // new portal should not find the old one's.
    return QTest::qWaitFor([this] { return !portalOnBus(m_control); }, nameTimeoutMilliseconds);
}

QDBusMessage FakePortal::callMock(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalName, portalObject, mockInterface, method);
    call.setArguments(arguments);
    // Blocks until the mock answers. A failure is logged and the error reply returned, so callers
    // that ignore the result still leave a trace.
    const QDBusMessage reply = m_control.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qWarning("The fake portal's %s failed: %s", qPrintable(method),
                 qPrintable(reply.errorMessage()));
    }
    return reply;
}

QStringList FakePortal::stringsOf(const QString& method) const
{
    const QDBusMessage reply = callMock(method);
    return reply.arguments().isEmpty() ? QStringList()
                                       : reply.arguments().constFirst().toStringList();
}

QMap<QString, QString> FakePortal::lastBind() const
{
    const QDBusMessage reply = callMock(QStringLiteral("LastBind"));
    if (reply.arguments().isEmpty()) {
        return {};
    }
    // The map arrives as a still marshalled D-Bus argument, which qdbus_cast unpacks.
    return qdbus_cast<QMap<QString, QString>>(reply.arguments().constFirst());
}

QStringList FakePortal::sessions() const
{
    return stringsOf(QStringLiteral("Sessions"));
}

QStringList FakePortal::closedSessions() const
{
    return stringsOf(QStringLiteral("ClosedSessions"));
}

QStringList FakePortal::registeredApplications() const
{
    return stringsOf(QStringLiteral("RegisteredApplications"));
}

void FakePortal::activate(const QString& session, const QString& shortcutId, const QString& token)
{
    callMock(QStringLiteral("Activate"), {session, shortcutId, token});
}

void FakePortal::changeTrigger(const QString& session, const QString& shortcutId,
                               const QString& triggerDescription)
{
    callMock(QStringLiteral("ChangeTrigger"), {session, shortcutId, triggerDescription});
}

void FakePortal::endSession(const QString& session)
{
    callMock(QStringLiteral("EndSession"), {session});
}

void FakePortal::releaseResponse(const QString& method)
{
    callMock(QStringLiteral("ReleaseResponse"), {method});
}

void FakePortal::emitSignal(const QString& interface, const QString& name, const QString& signature,
                            const QVariantList& arguments)
{
    // Each argument travels in a variant and the signature separately as text. The two are not
    // compared here, so a test can send a signal whose arguments do not fit.
    QVariantList variants;
    for (const QVariant& argument : arguments) {
        variants.append(QVariant::fromValue(QDBusVariant(argument)));
    }
    callMock(QStringLiteral("EmitSignal"), {interface, name, signature, variants});
}

} // namespace vellumora::test
