/*
 * Runs sway in a temporary runtime folder under a separate user and gives every process it starts
 * the same session environment. The environment grows in step with startup: the base variables
 * come first, the display name only once sway has made its socket, and prepare() copies what is
 * there at the time of the call. The short-command path, run(), serves the startup polling as well
 * as the window tree query, whose JSON findWindow() then searches.
 */
#include "tests/wayland/HeadlessSway.h"

#include "tests/wayland/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace vellumora::test {

namespace {

// Bounds a failure to start, not the test's timing.
constexpr int startupTimeoutMilliseconds = 30000;

// No bar, no wallpaper, no X server: only what the tests look at. A small output, as a laptop's,
// where a window that grows runs off the screen first.
constexpr const char* configuration = "xwayland disable\n"
                                      "focus_follows_mouse no\n"
                                      "output * resolution 1280x720\n";

} // namespace

// The object is complete even after a failed start, so the destructor still runs later. Either
// process may not have been started by then, as when a tool is missing.
HeadlessSway::HeadlessSway()
{
    if (!start()) {
        stopProcess(m_keyboard);
        stopProcess(m_compositor);
    }
}

HeadlessSway::~HeadlessSway()
{
    // Clients go first, while their compositor still answers. The runtime folder is a member, so
    // it is removed only after this body has ended the processes that use it.
    for (const auto& client : m_clients) {
        stopProcess(*client);
    }
    stopProcess(m_keyboard);
    stopProcess(m_compositor);
}

// False also when sway started well but has exited since; failure() is empty in that case.
bool HeadlessSway::isRunning() const
{
    return m_failure.isEmpty() && m_compositor.state() == QProcess::Running;
}

bool HeadlessSway::start()
{
    // Checked up front, so that a missing tool is named at once instead of showing as a timeout
    // later. Startup itself does not use wl-paste.
    for (const char* tool : {"sway", "swaymsg", "wtype", "wl-paste"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            m_failure = QLatin1String(tool) + QStringLiteral(" is not installed");
            return false;
        }
    }
    if (!m_runtimeFolder.isValid()) {
        m_failure = QStringLiteral("no runtime folder: ") + m_runtimeFolder.errorString();
        return false;
    }
    const QString folder = m_runtimeFolder.path();
    const QString configPath = folder + QStringLiteral("/sway.conf");
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration) < 0) {
        m_failure = QStringLiteral("cannot write the sway configuration: ") + config.errorString();
        return false;
    }
    // Closing flushes the buffered text, which sway must find in the file when it starts.
    config.close();

    // prepare() dereferences m_user, so nothing can be run through run() or startClient() until
    // this has succeeded.
    m_user = SessionUser::find(m_failure);
    if (!m_user) {
        return false;
    }
    // The folder and the configuration become the user's; the folder stays private to it, as a
    // runtime folder must be.
    for (const QString& path : {folder, configPath}) {
        if (!m_user->own(path)) {
            m_failure =
                QStringLiteral("cannot hand %1 to %2").arg(path, QLatin1String(SessionUser::name));
            return false;
        }
    }

    // The path is fixed in advance, so that swaymsg knows where to ask before sway has made the
    // socket.
    const QString swaySocket = folder + QStringLiteral("/sway-ipc.sock");
    // The environment starts empty rather than as a copy of the test's own, so a variable that is
    // not inserted here, such as DISPLAY, does not reach the session.
    m_environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    m_environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    m_environment.insert(QStringLiteral("HOME"), folder);
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    m_environment.insert(QStringLiteral("SWAYSOCK"), swaySocket);
    // An address no client can connect to. Left unset, a D-Bus library could look for a bus by
    // itself or launch one.
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Sanitizer settings are passed on so that an instrumented program behaves in the session as
    // it does outside it.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name)) {
            m_environment.insert(QLatin1String(name), qEnvironmentVariable(name));
        }
    }

    // A copy, so that the wlroots settings reach sway alone and not the clients.
    QProcessEnvironment compositorEnvironment = m_environment;
    compositorEnvironment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    compositorEnvironment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    compositorEnvironment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    prepare(m_compositor, QStringLiteral("sway"), {QStringLiteral("-c"), configPath});
    // Must follow prepare(), which sets the plain session environment and would overwrite this
    // one.
    m_compositor.setProcessEnvironment(compositorEnvironment);
    m_compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_compositor.setStandardOutputFile(QProcess::nullDevice());
    m_compositor.start();
    if (!m_compositor.waitForStarted()) {
        m_failure = QStringLiteral("sway could not be started: ") + m_compositor.errorString();
        return false;
    }

    // The wait also ends when sway exits, so a crash is reported at once and not after 30 seconds.
    // That is why the state is tested again below: a true result alone does not mean that sway
    // answered.
    const bool answers = QTest::qWaitFor(
        [this] {
            return m_compositor.state() != QProcess::Running ||
                   run(QStringLiteral("swaymsg"),
                       {QStringLiteral("-t"), QStringLiteral("get_version")})
                           .exitCode == 0;
        },
        startupTimeoutMilliseconds);
    if (!answers || m_compositor.state() != QProcess::Running) {
        m_failure = QStringLiteral("sway exited or did not answer on its IPC socket");
        return false;
    }
    // The display socket sway chose, the only one in its private runtime folder.
    const QStringList sockets = QDir(folder)
                                    .entryList({QStringLiteral("wayland-*")}, QDir::System)
                                    .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
    // QDir::System is what makes the listing include sockets. The pattern accepts a name such as
    // wayland-1 and rejects wayland-1.lock.
    if (sockets.size() != 1) {
        m_failure = QStringLiteral("sway made no display socket");
        return false;
    }
    // Processes prepared from here on can find the display; those before it, the swaymsg polls,
    // needed only the IPC socket.
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), sockets.constFirst());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));

    // wtype makes its keyboard and then waits, here for longer than any test runs.
    prepare(m_keyboard, QStringLiteral("wtype"),
            {QStringLiteral("-s"), QStringLiteral("2000000000")});
    m_keyboard.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_keyboard.start();
    // The result is not needed: a wtype that did not start is not in the Running state, which ends
    // the wait below and is reported there.
    m_keyboard.waitForStarted();
    const bool hasKeyboard = QTest::qWaitFor(
        [this] {
            return m_keyboard.state() != QProcess::Running ||
                   run(QStringLiteral("swaymsg"),
                       {QStringLiteral("-t"), QStringLiteral("get_inputs")})
                       .output.contains("\"keyboard\"");
        },
        startupTimeoutMilliseconds);
    if (!hasKeyboard || m_keyboard.state() != QProcess::Running) {
        m_failure = QStringLiteral("wtype did not give the compositor a keyboard");
        return false;
    }
    return true;
}

// The environment is copied into the process, so a caller that wants a different one has to set it
// after this call.
void HeadlessSway::prepare(QProcess& process, const QString& program,
                           const QStringList& arguments) const
{
    m_user->prepare(process, program, arguments);
    process.setProcessEnvironment(m_environment);
}

// Asked from a process of that user, because the answer depends on its rights to each folder along
// the path. The test's own process, perhaps root, could get a different answer.
bool HeadlessSway::userCanRun(const QString& program)
{
    return run(QStringLiteral("test"), {QStringLiteral("-x"), program}).exitCode == 0;
}

// Returns without waiting for the program to start. The vector holds pointers, so a returned
// reference stays valid when later clients make the vector grow.
QProcess& HeadlessSway::startClient(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& extra, ClientErrors errors)
{
    auto& client = m_clients.emplace_back(std::make_unique<QProcess>());
    prepare(*client, program, arguments);
    QProcessEnvironment environment = m_environment;
    // Inserted last, so a variable in `extra` replaces the session's value of the same name.
    environment.insert(extra);
    client->setProcessEnvironment(environment);
    client->setProcessChannelMode(errors == ClientErrors::captured
                                      ? QProcess::MergedChannels
                                      : QProcess::ForwardedErrorChannel);
    client->start();
    return *client;
}

Outcome HeadlessSway::run(const QString& program, const QStringList& arguments,
                          int timeoutMilliseconds)
{
    QProcess process;
    prepare(process, program, arguments);
    return runToEnd(process, timeoutMilliseconds);
}

// Empty when swaymsg fails and also when its output is not a JSON object; text that does not parse
// gives a null document, which fails the same test.
std::optional<QJsonObject> HeadlessSway::tree()
{
    const Outcome outcome =
        run(QStringLiteral("swaymsg"),
            {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (outcome.exitCode != 0) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(outcome.output);
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Depth first, returning the first match: at each level tiled children are searched before
// floating ones, which sway lists in a separate array. Only windows carry a pid, so a workspace
// that happens to have the same name is passed over.
std::optional<QJsonObject> findWindow(const QJsonObject& tree, const QString& title)
{
    if (tree.value(QStringLiteral("name")).toString() == title &&
        tree.contains(QStringLiteral("pid"))) {
        return tree;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : tree.value(QLatin1String(children)).toArray()) {
            if (auto found = findWindow(child.toObject(), title)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace vellumora::test
