#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DesktopSession.h"
#include "app/PrintCommand.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/TrayIcon.h"
#include "base/log/Log.h"
#include "base/translations/Translations.h"
#include "history/SqliteWordHistory.h"
#include "hotkey/PlatformKeyNames.h"
#include "platform/x11/X11DisplayProbe.h"
#include "settings/AppSettings.h"
#include "vellumora/BuildInfo.h"

#include <QApplication>
#include <QSettings>
#include <QStringList>
#include <QSystemTrayIcon>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

const vellumora::log::Logger logger("Application");

// Becomes the instance for this user and session, or hands `request` to the one that runs.
vellumora::single_instance::Claim claimInstance(const vellumora::single_instance::Request& request)
{
    namespace single_instance = vellumora::single_instance;
    const std::optional<QString> directory = single_instance::runtimeDirectory();
    if (!directory) {
        return {single_instance::ClaimOutcome::standalone,
                nullptr,
                QStringLiteral("there is no private runtime folder for the socket"),
                {}};
    }
    return single_instance::claim(single_instance::instanceLocation(*directory, qgetenv("DISPLAY"),
                                                                    qgetenv("WAYLAND_DISPLAY")),
                                  request);
}

// What a start asks of the running instance, or of itself once it runs: a start without
// options shows the panel of the one that runs, and nothing of its own.
vellumora::single_instance::Command commandFor(vellumora::CommandLineAction action)
{
    using vellumora::CommandLineAction;
    using vellumora::single_instance::Command;
    switch (action) {
    case CommandLineAction::toggle: return Command::toggle;
    case CommandLineAction::settings: return Command::settings;
    case CommandLineAction::wordList: return Command::wordList;
    case CommandLineAction::quit: return Command::quit;
    case CommandLineAction::lookup: return Command::lookup;
    case CommandLineAction::start:
    case CommandLineAction::show:
    case CommandLineAction::help:
    case CommandLineAction::version:
    case CommandLineAction::print: break;
    }
    return Command::show;
}

// The log line when the running instance has acted on this start's request, and the start of
// the sentence that says it could not be asked.
struct ForwardingTexts {
    QString forwarded;
    QString failed;
};

ForwardingTexts forwardingTexts(vellumora::CommandLineAction action)
{
    using vellumora::single_instance::Command;
    const Command command = commandFor(action);
    if (command == Command::quit) {
        return {QStringLiteral("The running Vellumora has quit."),
                QStringLiteral("Vellumora could not be asked to quit")};
    }
    const QString requested =
        QString::fromLatin1(vellumora::single_instance::requestedAction(command));
    return {QStringLiteral("Vellumora is already running; it was asked to %1.").arg(requested),
            action == vellumora::CommandLineAction::start
                ? QStringLiteral("Vellumora did not start")
                : QStringLiteral("Vellumora could not %1").arg(requested)};
}

// Prints the text `compose` makes in the user's language, for a start that ends before the
// application object that the translations otherwise wait for; returns `status`.
int printTranslated(int& argc, char** argv, std::FILE* stream,
                    const std::function<QString()>& compose, int status)
{
    const QCoreApplication application(argc, argv);
    const vellumora::Translations translations;
    std::fputs(qPrintable(compose()), stream);
    return status;
}

// The sentence of ForwardingTexts::failed in the user's language, for standard error; the log
// keeps the English one.
QString failureForPerson(vellumora::CommandLineAction action)
{
    using vellumora::single_instance::Command;
    if (action == vellumora::CommandLineAction::start) {
        return QCoreApplication::translate("Application", "Vellumora did not start");
    }
    switch (commandFor(action)) {
    case Command::show:
        return QCoreApplication::translate("Application",
                                           "Vellumora could not show the lookup panel");
    case Command::toggle:
        return QCoreApplication::translate("Application",
                                           "Vellumora could not show or hide the lookup panel");
    case Command::settings:
        return QCoreApplication::translate("Application", "Vellumora could not open the settings");
    case Command::wordList:
        return QCoreApplication::translate("Application", "Vellumora could not open the word list");
    case Command::lookup:
        return QCoreApplication::translate("Application", "Vellumora could not look a text up");
    case Command::quit: break;
    }
    return QCoreApplication::translate("Application", "Vellumora could not be asked to quit");
}

// Logs and prints why this start cannot do what it was asked; the exit status for that.
int reportFailure(int& argc, char** argv, vellumora::CommandLineAction action,
                  const QString& reason)
{
    logger.error("%s: %s.", forwardingTexts(action).failed, reason);
    return printTranslated(
        argc, argv, stderr,
        [action, &reason] {
            return QStringLiteral("%1: %2.\n").arg(failureForPerson(action), reason);
        },
        1);
}

// Carries out what another start asked of this instance.
void actOn(const vellumora::single_instance::Request& request, vellumora::AppDelegate& delegate)
{
    // Whatever it asks, the launcher that made that start stops its busy feedback.
    const vellumora::ActivationContext activation =
        delegate.acceptLaunch({request.startupId, request.activationToken});
    switch (request.command) {
    case vellumora::single_instance::Command::show: delegate.showPanel(activation); return;
    case vellumora::single_instance::Command::toggle: delegate.togglePanel(activation); return;
    case vellumora::single_instance::Command::settings: delegate.openSettings(); return;
    case vellumora::single_instance::Command::wordList: delegate.openWordList(); return;
    case vellumora::single_instance::Command::quit: QCoreApplication::quit(); return;
    case vellumora::single_instance::Command::lookup:
        delegate.lookUp(request.text, activation);
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    const vellumora::CommandLine commandLine = vellumora::parseCommandLine(arguments);
    if (!commandLine.error.isEmpty()) {
        // Parsed again under the translations, so that the error is in the user's language.
        return printTranslated(
            argc, argv, stderr,
            [&arguments] {
                return QStringLiteral("vellumora: %1\n\n%2")
                    .arg(vellumora::parseCommandLine(arguments).error,
                         vellumora::commandLineUsage());
            },
            2);
    }
    switch (commandLine.action) {
    case vellumora::CommandLineAction::help:
        return printTranslated(argc, argv, stdout, vellumora::commandLineUsage, 0);
    case vellumora::CommandLineAction::version:
        std::printf("Vellumora %s\n", vellumora::build::version);
        return 0;
    case vellumora::CommandLineAction::print:
        // Before the display and the running instance: a lookup needs neither.
        return int(vellumora::printLookup(argc, argv, commandLine.text));
    default: break;
    }
    // The toolkit would abort with a message about platform plugins; say what is missing. A
    // named Wayland display is the toolkit's to reach; reaching an X server costs little.
    if (!vellumora::waylandDisplayIsNamed() && !vellumora::x11::displayIsReachable()) {
        return printTranslated(
            argc, argv, stderr,
            [] {
                return QCoreApplication::translate(
                    "Application",
                    "Vellumora needs a graphical desktop session, but no X display could be "
                    "opened (DISPLAY is unset or its server is not reachable).\n");
            },
            1);
    }
    // Read before the toolkit, which takes them out of the environment for its own first window.
    const vellumora::single_instance::Request request{
        commandFor(commandLine.action), qgetenv("DESKTOP_STARTUP_ID"),
        qgetenv("XDG_ACTIVATION_TOKEN"), commandLine.text};

    // Before the toolkit connects to the display, which some compositors make costly: a command
    // for the running instance is answered without it. And before anything grabs the shortcut.
    vellumora::single_instance::Claim instance = claimInstance(request);
    const ForwardingTexts texts = forwardingTexts(commandLine.action);
    switch (instance.outcome) {
    case vellumora::single_instance::ClaimOutcome::forwarded:
        logger.info("%s", texts.forwarded);
        return 0;
    case vellumora::single_instance::ClaimOutcome::notRunning:
        logger.info("Vellumora is not running; there is nothing to quit.");
        return printTranslated(
            argc, argv, stderr,
            [] {
                return QCoreApplication::translate(
                    "Application", "Vellumora is not running; there is nothing to quit.\n");
            },
            0);
    case vellumora::single_instance::ClaimOutcome::failed:
        return reportFailure(argc, argv, commandLine.action, instance.reason);
    case vellumora::single_instance::ClaimOutcome::standalone:
        // Without the socket no running instance can be reached, nor told to quit.
        if (request.command == vellumora::single_instance::Command::quit) {
            return reportFailure(argc, argv, commandLine.action, instance.reason);
        }
        break;
    case vellumora::single_instance::ClaimOutcome::vacant:
    case vellumora::single_instance::ClaimOutcome::primary: break;
    }

    QApplication application(argc, argv);
    // An accessory application: no main window, and hiding the panel must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // A Wayland desktop finds the launcher entry, its name and icon, by the windows' app id, and
    // the portal knows the application by the same id.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(vellumora::build::bundleIdentifier));
    vellumora::PlatformKeyNameTranslator keyNames;
    QApplication::installTranslator(&keyNames);
    // After the key names: whole texts in the user's language come first, and the key names
    // of a shortcut's text, made at run time, in that language too.
    const vellumora::Translations translations;
    keyNames.setLanguage(translations.language());

    if (instance.outcome == vellumora::single_instance::ClaimOutcome::vacant) {
        instance = vellumora::single_instance::occupy(std::move(instance.vacancy));
    }
    if (instance.outcome == vellumora::single_instance::ClaimOutcome::standalone) {
        // Better one instance too many than none the user can reach.
        logger.error("Starting without the check for a running Vellumora: %s.", instance.reason);
        std::fprintf(stderr, "Starting without the check for a running Vellumora: %s.\n",
                     qPrintable(instance.reason));
    }

    const vellumora::TerminationSignals terminationSignals;
    const std::unique_ptr<QSettings> userConfiguration = vellumora::userConfiguration();
    vellumora::AppSettings settings(*userConfiguration);
    vellumora::AppDelegate delegate(
        vellumora::chooseDesktopServices(), settings,
        std::make_unique<vellumora::SqliteWordHistory>(vellumora::defaultWordHistoryPath()));
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &vellumora::AppDelegate::applicationWillTerminate);
    if (instance.server) {
        instance.server->setOnRequest(
            [&delegate](const vellumora::single_instance::Request& received) {
                actOn(received, delegate);
            });
        // After the shortcut is released: a start from then on is the next instance.
        QObject::connect(&application, &QCoreApplication::aboutToQuit, instance.server.get(),
                         &vellumora::single_instance::SingleInstanceServer::close);
    }
    std::unique_ptr<vellumora::TrayIcon> trayIcon;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = std::make_unique<vellumora::TrayIcon>(vellumora::TrayIcon::Callbacks{
            [&delegate] {
                delegate.showPanel({vellumora::ActivationContext::Source::tray, {}, std::nullopt});
            },
            [&delegate] { delegate.openWordList(); }, [&delegate] { delegate.openSettings(); },
            [] { QCoreApplication::quit(); }});
        trayIcon->show();
        delegate.setNoticePresenter([tray = trayIcon.get()](const QString& notice) {
            tray->showMessage(QCoreApplication::translate("Application", "Vellumora History"),
                              notice);
        });
    }
    delegate.applicationDidFinishLaunching();
    // A start that was to act on an instance, and found none, acts on itself.
    if (commandLine.action != vellumora::CommandLineAction::start) {
        actOn(request, delegate);
    } else {
        // No window comes up for it, so what it gave for one goes unused.
        delegate.acceptLaunch({request.startupId, request.activationToken});
    }

    QApplication::exec();
    return 0;
}
