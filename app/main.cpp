#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/TrayIcon.h"
#include "hotkey/PlatformKeyNames.h"
#include "platform/log/Log.h"
#include "platform/x11/X11DisplayProbe.h"
#include "platform/x11/X11HotKeyPlatform.h"
#include "platform/x11/X11StartupNotification.h"
#include "platform/x11/X11UserTime.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <cstdio>
#include <memory>

namespace {

const vellumora::log::Logger logger("SingleInstance");

// Becomes the instance for this user and display, or hands `request` to the one that runs.
vellumora::single_instance::Claim
claimInstance(const vellumora::single_instance::ShowRequest& request)
{
    namespace single_instance = vellumora::single_instance;
    const std::optional<QString> directory = single_instance::runtimeDirectory();
    if (!directory) {
        return {single_instance::ClaimOutcome::standalone, nullptr,
                QStringLiteral("there is no private runtime folder for the socket")};
    }
    return single_instance::claim(single_instance::instanceLocation(*directory, qgetenv("DISPLAY")),
                                  request);
}

// A launcher's start of ours, first or forwarded: the panel may take the focus for the user's
// action that made it, and the launcher's busy feedback ends, since no window shows at once.
void acceptStartup(const QByteArray& startupId)
{
    if (startupId.isEmpty()) {
        return;
    }
    if (const std::optional<unsigned long> time = vellumora::x11::startupTime(startupId)) {
        vellumora::x11::noteUserInputTime(*time);
    }
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->display() != nullptr) {
        vellumora::x11::completeStartup(x11->display(), startupId);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The toolkit would abort with a message about platform plugins; say what is missing.
    if (!vellumora::x11::displayIsReachable()) {
        std::fputs("Vellumora needs a graphical desktop session, but no X display could be "
                   "opened (DISPLAY is unset or its server is not reachable).\n",
                   stderr);
        return 1;
    }
    // Read before the toolkit, which takes it out of the environment for its own first window.
    const vellumora::single_instance::ShowRequest showRequest{qgetenv("DESKTOP_STARTUP_ID")};

    QApplication application(argc, argv);
    // An accessory application: no main window, and hiding the panel must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    vellumora::PlatformKeyNameTranslator keyNames;
    QApplication::installTranslator(&keyNames);

    // Before anything grabs the shortcut: a second start only asks the first to show its panel.
    vellumora::single_instance::Claim instance = claimInstance(showRequest);
    switch (instance.outcome) {
    case vellumora::single_instance::ClaimOutcome::forwarded:
        logger.info("Vellumora is already running; it was asked to show the lookup panel.");
        return 0;
    case vellumora::single_instance::ClaimOutcome::failed:
        logger.error("Vellumora did not start: %s.", instance.reason);
        std::fprintf(stderr, "Vellumora did not start: %s.\n", qPrintable(instance.reason));
        return 1;
    case vellumora::single_instance::ClaimOutcome::standalone:
        // Better one instance too many than none the user can reach.
        logger.error("Starting without the check for a running Vellumora: %s.", instance.reason);
        std::fprintf(stderr, "Starting without the check for a running Vellumora: %s.\n",
                     qPrintable(instance.reason));
        break;
    case vellumora::single_instance::ClaimOutcome::primary: break;
    }

    const vellumora::TerminationSignals terminationSignals;
    vellumora::X11HotKeyPlatform hotKeyPlatform;
    vellumora::AppDelegate delegate(hotKeyPlatform);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &vellumora::AppDelegate::applicationWillTerminate);
    if (instance.server) {
        instance.server->setOnShowRequest(
            [&delegate](const vellumora::single_instance::ShowRequest& request) {
                acceptStartup(request.startupId);
                delegate.showPanel();
            });
        // After the shortcut is released: a start from then on is the next instance.
        QObject::connect(&application, &QCoreApplication::aboutToQuit, instance.server.get(),
                         &vellumora::single_instance::SingleInstanceServer::close);
    }
    std::unique_ptr<vellumora::TrayIcon> trayIcon;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = std::make_unique<vellumora::TrayIcon>(vellumora::TrayIcon::Callbacks{
            [&delegate] { delegate.showPanel(); }, [&delegate] { delegate.openSettings(); },
            [] { QCoreApplication::quit(); }});
        trayIcon->show();
    }
    delegate.applicationDidFinishLaunching();
    acceptStartup(showRequest.startupId);

    QApplication::exec();
    return 0;
}
