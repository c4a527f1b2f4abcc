/*
 * Builds a private desktop session for tests and tears it down again. prepareSession() has to come
 * first: it starts the bus, registers m_reports on it and fills m_environment, which later
 * processes are given. A derived desktop then adds services with startService() and waits for
 * them. Window state flows the other way: a script in the compositor calls report() over D-Bus,
 * and window() reads what the last report left. The waits run the event loop, which lets reports
 * and process exits arrive.
 */
#include "tests/wayland/HeadlessDesktop.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <algorithm>

namespace vellumora::test {

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

namespace {

// Bounds a failure to start, not the test's timing.
constexpr int startupTimeoutMilliseconds = 30000;

QRect rectIn(const QJsonObject& object)
{
    // A member that is missing or not a whole number reads as 0, so an absent "screen" object
    // gives a 0x0 rectangle at 0,0.
    return {object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt(),
            object.value(QStringLiteral("width")).toInt(),
            object.value(QStringLiteral("height")).toInt()};
}

} // namespace

void WindowReports::report(const QString& json)
{
    const QJsonObject state = QJsonDocument::fromJson(json.toUtf8()).object();
    // A report replaces the former list as a whole, so a window that closed or was hidden
    // disappears by not being listed.
    std::vector<DesktopWindow> windows;
    for (const QJsonValue& value : state.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject window = value.toObject();
        windows.push_back({window.value(QStringLiteral("caption")).toString(),
                           window.value(QStringLiteral("appId")).toString(), rectIn(window),
                           window.value(QStringLiteral("active")).toBool()});
    }
    m_windows = std::move(windows);
    m_screen = rectIn(state.value(QStringLiteral("screen")).toObject());
    // A report without "ready" counts as ready: KWin's script sends none, so its first report ends
    // waitUntilReady(). A desktop that needs longer has to send false until then.
    m_ready = state.value(QStringLiteral("ready")).toBool(true);
}

HeadlessDesktop::~HeadlessDesktop()
{
    stopAll();
}

void HeadlessDesktop::stopAll()
{
    for (const auto& client : m_clients) {
        stopProcess(*client);
    }
    // Reverse order of starting, so that a service ends before the earlier ones it may rely on.
    for (auto service = m_services.rbegin(); service != m_services.rend(); ++service) {
        stopProcess(**service);
    }
}

bool HeadlessDesktop::isRunning() const
{
    // all_of is true for an empty list, hence the separate check that a service was started. A
    // failure set later also makes this false, even while the processes live.
    return m_failure.isEmpty() && !m_services.empty() &&
           std::all_of(m_services.begin(), m_services.end(),
                       [](const auto& service) { return service->state() == QProcess::Running; });
}

bool HeadlessDesktop::prepareSession(const QString& desktopName)
{
    if (!m_runtimeFolder.isValid()) {
        m_failure = QStringLiteral("no runtime folder: ") + m_runtimeFolder.errorString();
        return false;
    }
    m_user = SessionUser::find(m_failure);
    if (!m_user) {
        return false;
    }
    const QString folder = m_runtimeFolder.path();
    if (!m_user->own(folder)) {
        m_failure = QStringLiteral("cannot hand %1 to %2").arg(folder, SessionUser::name);
        return false;
    }
    m_bus = std::make_unique<PrivateSessionBus>(PrivateSessionBus::Access::everyLocalUser);
    if (!m_bus->isRunning()) {
        m_failure = m_bus->failure();
        return false;
    }
    m_connection = m_bus->connect();
    // Registered before a service starts, so the first report finds its receiver. The Q_SCRIPTABLE
    // report() is exported under the interface name in Q_CLASSINFO, which the scripts must use.
    if (!m_connection.isConnected() ||
        !m_connection.registerObject(QStringLiteral("/"), &m_reports,
                                     QDBusConnection::ExportScriptableSlots)) {
        m_failure = QStringLiteral("the test cannot serve on the session bus");
        return false;
    }

    // Built from nothing, so the display and settings of whoever runs the tests stay out of the
    // session; what a process needs from outside must be inserted here.
    m_environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    m_environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    m_environment.insert(QStringLiteral("HOME"), folder);
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktopName);
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name)) {
            m_environment.insert(QLatin1String(name), qEnvironmentVariable(name));
        }
    }
    return true;
}

QProcess& HeadlessDesktop::startService(const QString& program, const QStringList& arguments,
                                        const QProcessEnvironment& extra, const QString& log)
{
    // The unique_ptr keeps the returned reference valid when the vector grows with later services.
    auto& service = m_services.emplace_back(std::make_unique<QProcess>());
    prepare(*service, program, arguments);
    // `extra` goes into a copy and wins over equal names there; clients and later services do not
    // see it.
    QProcessEnvironment environment = m_environment;
    environment.insert(extra);
    service->setProcessEnvironment(environment);
    // Their chatter (missing decorations, unknown key names) matters only when they fail.
    service->setProcessChannelMode(QProcess::MergedChannels);
    service->setStandardOutputFile(runtimePath(log));
    service->start();
    // A failed start is not reported here: it leaves a state other than Running, which
    // waitForName() and isRunning() look at.
    service->waitForStarted();
    return *service;
}

bool HeadlessDesktop::waitForName(QProcess& service, const QDBusConnection& bus,
                                  const QString& name)
{
    // An exit ends the wait early instead of using up the 30 seconds; the second look at the state
    // tells it from the name's arrival.
    return QTest::qWaitFor(
               [&service, &bus, &name] {
                   return service.state() != QProcess::Running ||
                          bus.interface()->isServiceRegistered(name);
               },
               startupTimeoutMilliseconds) &&
           service.state() == QProcess::Running;
}

bool HeadlessDesktop::waitUntilReady()
{
    return QTest::qWaitFor([this] { return m_reports.isReady() || !isRunning(); },
                           startupTimeoutMilliseconds) &&
           isRunning();
}

QString HeadlessDesktop::logOf(const QString& name) const
{
    QFile log(runtimePath(name));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000))
                                         : QString();
}

QString HeadlessDesktop::runtimePath(const QString& name) const
{
    return m_runtimeFolder.filePath(name);
}

void HeadlessDesktop::prepare(QProcess& process, const QString& program,
                              const QStringList& arguments) const
{
    // Needs the m_user that prepareSession() set. The environment is taken as it stands now, so a
    // variable inserted later reaches later processes alone.
    m_user->prepare(process, program, arguments);
    process.setProcessEnvironment(m_environment);
}

bool HeadlessDesktop::userCanRun(const QString& program)
{
    return run(QStringLiteral("test"), {QStringLiteral("-x"), program}).exitCode == 0;
}

QProcess& HeadlessDesktop::startClient(const QString& program, const QStringList& arguments,
                                       ClientErrors errors)
{
    auto& client = m_clients.emplace_back(std::make_unique<QProcess>());
    prepare(*client, program, arguments);
    // Captured errors share one stream with standard output; forwarded ones go to the test's own
    // error output, leaving standard output unmixed.
    client->setProcessChannelMode(errors == ClientErrors::captured
                                      ? QProcess::MergedChannels
                                      : QProcess::ForwardedErrorChannel);
    client->start();
    return *client;
}

Outcome HeadlessDesktop::run(const QString& program, const QStringList& arguments,
                             int timeoutMilliseconds)
{
    QProcess process;
    prepare(process, program, arguments);
    return runToEnd(process, timeoutMilliseconds);
}

std::optional<DesktopWindow> HeadlessDesktop::window(const QString& caption) const
{
    // Captions need not be unique: the first match in report order wins. The caller gets a copy,
    // which outlives the next report.
    for (const DesktopWindow& window : m_reports.windows()) {
        if (window.caption == caption) {
            return window;
        }
    }
    return std::nullopt;
}

} // namespace vellumora::test
