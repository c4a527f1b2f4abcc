/*
 * Runs KWin as a virtual 1280x720 Wayland compositor, with window reports from a script loaded
 * into it. start() prepares the session, launches KWin, and then loadWindowScript() writes the
 * script, has KWin load and start it, and waits for its first report. Tests may add the desktop
 * portals with startPortal() once KWin is up, and send keys with pressKeys(), which goes through a
 * helper program. A failed step leaves its reason in m_failure, which also makes isRunning()
 * false.
 */
#include "tests/wayland/HeadlessKWin.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace vellumora::test {

namespace {

// Bounds a failure to start, not the test's timing.
constexpr int startupTimeoutMilliseconds = 30000;

// KWin creates its socket under this name in XDG_RUNTIME_DIR, so start() can check for it with
// runtimePath().
const QString socketName = QStringLiteral("wayland-vellumora");

// Reports every window with its frame, and the screen, to `%1` (the test's connection) whenever
// a window comes, goes, moves, grows or gains or loses the focus.
constexpr const char* windowScript = R"(
function report() {
    var windows = [];
    var clients = workspace.clientList();
    for (var i = 0; i < clients.length; ++i) {
        var c = clients[i];
        if (c.hidden || c.minimized) {
            continue;
        }
        var g = c.frameGeometry;
        windows.push({caption: c.caption, appId: String(c.desktopFileName || c.resourceClass),
                      x: g.x, y: g.y, width: g.width, height: g.height, active: c.active});
    }
    var screen = workspace.clientArea(KWin.ScreenArea, 0, 0);
    callDBus("%1", "/", "org.vellumora.TestWindows", "report", JSON.stringify({
        windows: windows,
        screen: {x: screen.x, y: screen.y, width: screen.width, height: screen.height}}));
}
function watch(c) {
    c.frameGeometryChanged.connect(report);
    c.activeChanged.connect(report);
    c.captionChanged.connect(report);
}
workspace.clientList().forEach(watch);
workspace.clientAdded.connect(function(c) { watch(c); report(); });
workspace.clientRemoved.connect(report);
workspace.clientActivated.connect(report);
report();
)";

// A program of a package that installs it outside the PATH, as the portals are.
QString libexecProgram(const QString& name)
{
    // Debian-style systems may use a folder per architecture, such as
    // /usr/lib/x86_64-linux-gnu/libexec. Given a list, findExecutable() searches it in order and
    // leaves PATH out; no match gives an empty string.
    QStringList folders{QStringLiteral("/usr/libexec")};
    for (const QString& multiarch :
         QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs)) {
        folders.append(QStringLiteral("/usr/lib/%1/libexec").arg(multiarch));
    }
    return QStandardPaths::findExecutable(name, folders);
}

} // namespace

HeadlessKWin::HeadlessKWin()
{
    if (!start()) {
        stopAll();
    }
}

bool HeadlessKWin::start()
{
    const QString installed = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    if (installed.isEmpty()) {
        m_failure = QStringLiteral("kwin_wayland is not installed");
        return false;
    }
    if (!prepareSession(QStringLiteral("KDE"))) {
        return false;
    }
    // A copy without the file capability, which a container cannot grant.
    const QString kwin = runtimePath(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(installed, kwin)) {
        m_failure = QStringLiteral("cannot copy kwin_wayland to ") + kwin;
        return false;
    }

    // These settings concern the compositor alone, so they travel as `extra` and stay out of the
    // clients' environment.
    QProcessEnvironment kwinEnvironment;
    kwinEnvironment.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"),
                           QStringLiteral("1"));
    // QPainter compositing: no GPU, and less work for a shared machine than llvmpipe's OpenGL.
    kwinEnvironment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
    QProcess& compositor =
        startService(kwin,
                     {QStringLiteral("--virtual"), QStringLiteral("--width"),
                      QStringLiteral("1280"), QStringLiteral("--height"), QStringLiteral("720"),
                      QStringLiteral("--no-lockscreen"), QStringLiteral("--socket"), socketName},
                     kwinEnvironment, QStringLiteral("kwin.log"));
    // Both are needed: the script is loaded over the bus, and clients connect through the socket.
    // The name is waited for, while the socket is checked once after it.
    if (!waitForName(compositor, bus(), QStringLiteral("org.kde.KWin")) ||
        !QFile::exists(runtimePath(socketName))) {
        m_failure = QStringLiteral("KWin exited or did not come on the bus: ") +
                    logOf(QStringLiteral("kwin.log"));
        return false;
    }
    // KWin is already running without these; they are for the clients and portals started from
    // here on.
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return loadWindowScript();
}

bool HeadlessKWin::loadWindowScript()
{
    const QString path = runtimePath(QStringLiteral("windows.js"));
    QFile script(path);
    // arg() replaces the "%1" in callDBus with the unique bus name of the test's connection, so
    // reports go straight to m_reports. Another "%" followed by a digit in the script could be
    // taken for a placeholder too.
    if (!script.open(QIODevice::WriteOnly) ||
        script.write(QString::fromLatin1(windowScript).arg(bus().baseService()).toUtf8()) < 0) {
        m_failure = QStringLiteral("cannot write the window script: ") + script.errorString();
        return false;
    }
    // Flushes the script to disk before KWin, a separate process, is told to read it by its path.
    script.close();
    const QString kwin = QStringLiteral("org.kde.KWin");
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    // KWin takes its name on the bus before it serves its scripting there.
    QDBusReply<int> loaded;
    // Whether it answered at all is in `loaded`.
    static_cast<void>(QTest::qWaitFor(
        [this, &loaded, &kwin, &scripting, &path] {
            // Asked again until an answer is valid, since early calls fail while the scripting
            // object is not there yet. After a valid answer the call is not repeated, so the
            // script is loaded once. A KWin that exits ends the loop through isRunning().
            loaded =
                bus().call(QDBusMessage::createMethodCall(kwin, QStringLiteral("/Scripting"),
                                                          scripting, QStringLiteral("loadScript"))
                           << path << QStringLiteral("vellumora-windows"));
            return loaded.isValid() || !isRunning();
        },
        startupTimeoutMilliseconds));
    // A negative number is a valid reply but not a loaded script, so the wait above ends on it and
    // it is refused here.
    if (!loaded.isValid() || loaded.value() < 0) {
        m_failure =
            QStringLiteral("KWin did not load the window script: ") + loaded.error().message();
        return false;
    }
    // Loading does not run the script. Once started, it connects its signals and calls report()
    // itself; that report carries no "ready", which the receiver takes as true, and so
    // waitUntilReady() returns even with no window open.
    const QDBusMessage started = bus().call(QDBusMessage::createMethodCall(
        kwin, QStringLiteral("/Scripting"), scripting, QStringLiteral("start")));
    if (started.type() == QDBusMessage::ErrorMessage || !waitUntilReady()) {
        m_failure = QStringLiteral("KWin's window script did not report: ") +
                    logOf(QStringLiteral("kwin.log"));
        return false;
    }
    return true;
}

// Call it after a successful construction. The portals join the session's services, so isRunning()
// is false as soon as one of them exits, and they are stopped before KWin.
bool HeadlessKWin::startPortal()
{
    const QString backend = libexecProgram(QStringLiteral("xdg-desktop-portal-kde"));
    const QString frontend = libexecProgram(QStringLiteral("xdg-desktop-portal"));
    if (backend.isEmpty() || frontend.isEmpty()) {
        m_failure = QStringLiteral("xdg-desktop-portal or xdg-desktop-portal-kde is not installed");
        return false;
    }
    // Nothing is started on demand on this bus: the backend first, which the portal looks for.
    QProcess& kde = startService(backend, {}, {}, QStringLiteral("portal-kde.log"));
    if (!waitForName(kde, bus(), QStringLiteral("org.freedesktop.impl.portal.desktop.kde"))) {
        m_failure = QStringLiteral("xdg-desktop-portal-kde exited or did not come on the bus: ") +
                    logOf(QStringLiteral("portal-kde.log"));
        return false;
    }
    // Started once the backend's name is on the bus. It gets the session's XDG_CURRENT_DESKTOP,
    // "KDE", by which the portal chooses its backend.
    QProcess& portal = startService(frontend, {}, {}, QStringLiteral("portal.log"));
    if (!waitForName(portal, bus(), QStringLiteral("org.freedesktop.portal.Desktop"))) {
        m_failure = QStringLiteral("xdg-desktop-portal exited or did not come on the bus: ") +
                    logOf(QStringLiteral("portal.log"));
        return false;
    }
    return true;
}

bool HeadlessKWin::pressKeys(const QStringList& steps)
{
    // The steps are passed on unchanged. Waits for the helper at most run()'s default of 10
    // seconds; a helper cut off by that counts as failed, whatever its exit code.
    const Outcome pressed = run(QStringLiteral(VELLUMORA_KWIN_FAKE_KEYS), steps);
    return pressed.finished && pressed.exitCode == 0;
}

} // namespace vellumora::test
