/*
 * Runs gnome-shell headless on private buses and drives its keyboard and clipboard over D-Bus.
 * start() works in a fixed order: session, system bus, logind's mock, extension, shell, remote
 * desktop session, where a step relies on those before it and the first failure ends the start
 * with m_failure set. The extension feeds the window reports of the base class. Typing and
 * clipboard reads go through the one session whose object path startRemoteDesktop() keeps in
 * m_remoteDesktopSession.
 */
#include "tests/wayland/HeadlessGnome.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <poll.h>
#include <unistd.h>

namespace vellumora::test {

namespace {

// Bounds a clipboard read that its owner never answers.
constexpr int clipboardTimeoutMilliseconds = 2000;

constexpr unsigned shiftKey = 0xffe1;

// A bare name, which Wayland clients look up inside XDG_RUNTIME_DIR, here the runtime folder.
const QString socketName = QStringLiteral("wayland-vellumora");
// Used twice, as the extension's folder name and in the list of enabled extensions; the shell
// finds the extension only where both agree.
const QString extensionId = QStringLiteral("vellumora-windows@tests.vellumora.org");
const QString remoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString remoteDesktopSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

} // namespace

HeadlessGnome::HeadlessGnome()
{
    if (!start()) {
        stopAll();
    }
}

// m_systemBus belongs to this class and is destroyed before the base's destructor runs, so the
// stopAll() there would come too late.
HeadlessGnome::~HeadlessGnome()
{
    // The shell goes before the system bus it is connected to.
    stopAll();
}

bool HeadlessGnome::start()
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("gnome-shell"));
    if (shell.isEmpty()) {
        m_failure = QStringLiteral("gnome-shell is not installed");
        return false;
    }
    if (!prepareSession(QStringLiteral("GNOME"))) {
        return false;
    }
    m_systemBus = std::make_unique<PrivateSessionBus>(PrivateSessionBus::Access::everyLocalUser);
    if (!m_systemBus->isRunning()) {
        m_failure = m_systemBus->failure();
        return false;
    }
    // Passed as `extra` to the mock and the shell, not put into m_environment, so clients are not
    // told of this bus.
    QProcessEnvironment systemBus;
    systemBus.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_systemBus->address());
    QProcess& logind =
        startService(QStringLiteral(VELLUMORA_SYSTEM_PYTHON),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("logind")},
                     systemBus, QStringLiteral("logind.log"));
    if (!waitForName(logind, m_systemBus->connect(), QStringLiteral("org.freedesktop.login1"))) {
        m_failure = QStringLiteral("logind's mock did not come on the system bus: ") +
                    logOf(QStringLiteral("logind.log"));
        return false;
    }
    // Has to precede the shell, which reads its settings and extensions from these files as it
    // starts.
    if (!installExtension()) {
        return false;
    }

    QProcessEnvironment shellEnvironment = systemBus;
    // With this backend GLib keeps settings in glib-2.0/settings/keyfile under XDG_CONFIG_HOME,
    // the very file installExtension() writes.
    shellEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    QProcess& compositor =
        startService(shell,
                     {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                      QStringLiteral("--no-x11"), QStringLiteral("--virtual-monitor"),
                      QStringLiteral("1280x720"), QStringLiteral("--wayland-display"), socketName},
                     shellEnvironment, QStringLiteral("gnome-shell.log"));
    if (!waitForName(compositor, bus(), QStringLiteral("org.gnome.Shell")) || !waitUntilReady()) {
        m_failure = QStringLiteral("gnome-shell exited or did not get ready: ") + shellLog();
        return false;
    }
    // Inserted after the shell was started, so these variables reach the clients but not the
    // compositor itself.
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return startRemoteDesktop();
}

bool HeadlessGnome::installExtension()
{
    // "data" and "config" are the folders that prepareSession() named as XDG_DATA_HOME and
    // XDG_CONFIG_HOME; the two must stay in step.
    const QString extension =
        QStringLiteral("data/gnome-shell/extensions/") + extensionId + QLatin1Char('/');
    const QString settings = QStringLiteral("config/glib-2.0/settings/");
    // Every folder on the way is the shell's user's, which writes its settings there.
    for (const QString& folder : {extension, settings}) {
        // Grows part by part, as "config/", "config/glib-2.0/", "config/glib-2.0/settings/",
        // because handing over the last folder alone would leave its parents with the test's user.
        QString path;
        for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += part + QLatin1Char('/');
            if (!QDir().mkpath(runtimePath(path)) || !m_user->own(runtimePath(path))) {
                m_failure = QStringLiteral("cannot make ") + runtimePath(path);
                return false;
            }
        }
    }
    QFile source(QStringLiteral(VELLUMORA_GNOME_SHELL_EXTENSION) + QStringLiteral("/extension.js"));
    QByteArray script = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    // Puts in the unique bus name of the test's connection, where m_reports is served. An
    // unreadable script stays empty and is refused below.
    script.replace("@RECEIVER@", bus().baseService().toUtf8());
    QFile installed(runtimePath(extension + QStringLiteral("extension.js")));
    QFile enabled(runtimePath(settings + QStringLiteral("keyfile")));
    const QByteArray enabling =
        "[org/gnome/shell]\nenabled-extensions=['" + extensionId.toUtf8() + "']\n";
    const bool written = !script.isEmpty() && installed.open(QIODevice::WriteOnly) &&
                         installed.write(script) == script.size() &&
                         QFile::copy(QStringLiteral(VELLUMORA_GNOME_SHELL_EXTENSION) +
                                         QStringLiteral("/metadata.json"),
                                     runtimePath(extension + QStringLiteral("metadata.json"))) &&
                         enabled.open(QIODevice::WriteOnly) &&
                         enabled.write(enabling) == enabling.size();
    // Closing flushes the settings before the file changes hands. `installed` is flushed by its
    // destructor on return, which is still before start() launches the shell.
    enabled.close();
    if (!written || !m_user->own(enabled.fileName())) {
        m_failure = QStringLiteral("cannot install the shell extension of the tests");
        return false;
    }
    return true;
}

bool HeadlessGnome::startRemoteDesktop()
{
    const QDBusReply<QDBusObjectPath> created = bus().call(QDBusMessage::createMethodCall(
        remoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), remoteDesktop,
        QStringLiteral("CreateSession")));
    if (!created.isValid()) {
        m_failure = QStringLiteral("no remote desktop session: ") + created.error().message();
        return false;
    }
    m_remoteDesktopSession = created.value().path();
    // EnableClipboard takes one argument, an empty map of options, while Start takes none; the
    // nested QVariantList keeps that difference.
    for (const auto& [method, arguments] :
         {std::pair{QStringLiteral("EnableClipboard"), QVariantList{QVariantMap()}},
          std::pair{QStringLiteral("Start"), QVariantList()}}) {
        QDBusMessage call = QDBusMessage::createMethodCall(remoteDesktop, m_remoteDesktopSession,
                                                           remoteDesktopSession, method);
        call.setArguments(arguments);
        const QDBusMessage answer = bus().call(call);
        if (answer.type() == QDBusMessage::ErrorMessage) {
            m_failure = QStringLiteral("the remote desktop session refused %1: %2")
                            .arg(method, answer.errorMessage());
            return false;
        }
    }
    // The first key the session's virtual keyboard is given never reaches a client (a "Haus"
    // typed first arrived as "aus"): that one is Shift, alone.
    return pressKey(shiftKey);
}

// The argument types set the D-Bus signature, unsigned and boolean. The call blocks until the
// answer, so a press is handled before its release is sent.
bool HeadlessGnome::notifyKeysym(unsigned keysym, bool pressed)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(remoteDesktop, m_remoteDesktopSession, remoteDesktopSession,
                                       QStringLiteral("NotifyKeyboardKeysym"));
    call << keysym << pressed;
    return bus().call(call).type() != QDBusMessage::ErrorMessage;
}

bool HeadlessGnome::pressKey(unsigned keysym)
{
    return notifyKeysym(keysym, true) && notifyKeysym(keysym, false);
}

// Stops at the first character refused, leaving the earlier ones typed. "é" is 0xe9 and passes;
// "€" is 0x20ac, above 0xff, and gives false.
bool HeadlessGnome::type(const QString& text)
{
    for (const QChar character : text) {
        // Latin-1 keysyms are the characters' own codes; the compositor presses Shift for a
        // capital itself.
        if (character.unicode() > 0xff || !pressKey(character.unicode())) {
            return false;
        }
    }
    return true;
}

QString HeadlessGnome::clipboardText()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(remoteDesktop, m_remoteDesktopSession, remoteDesktopSession,
                                       QStringLiteral("SelectionRead"));
    call << QStringLiteral("text/plain;charset=utf-8");
    const QDBusReply<QDBusUnixFileDescriptor> opened = bus().call(call);
    if (!opened.isValid() || !opened.value().isValid()) {
        return {};
    }
    // Borrowed from `opened`, which closes it when it goes out of scope; closing it here as well
    // would close it twice.
    const int descriptor = opened.value().fileDescriptor();
    QByteArray text;
    // One deadline for the whole transfer, not for a single read: if the first piece takes 500 ms,
    // about 1500 ms remain for the rest.
    const QDeadlineTimer deadline(clipboardTimeoutMilliseconds);
    pollfd readable{descriptor, POLLIN, 0};
    while (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) > 0) {
        char buffer[4096];
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        // 0 means the owner closed its end, so the text is complete. Decoding waits for that,
        // since a UTF-8 character may be split between two reads. An error or a timeout drops the
        // partial text.
        if (got <= 0) {
            return got == 0 ? QString::fromUtf8(text) : QString();
        }
        text.append(buffer, got);
    }
    return {};
}

QString HeadlessGnome::shellLog() const
{
    QFile log(runtimePath(QStringLiteral("gnome-shell.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

} // namespace vellumora::test
