#include "tests/e2e/ApplicationProcess.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/e2e/ShortcutHolder.h"
#include "tests/support/ForeignXWindow.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;
using namespace vellumora::test;

namespace {

const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);
const QString settingsTitle = QStringLiteral("Vellumora Settings");

bool press(const QString& keys)
{
    return desktop::xdotool({QStringLiteral("key"), keys});
}

struct StoredBinding {
    unsigned int keyCode = 0;
    unsigned int modifiers = 0;

    friend bool operator==(const StoredBinding&, const StoredBinding&) = default;
};

} // namespace

// The settings window of the application's executable, on an X server of the test's own,
// driven with keys from xdotool and watched from outside: its windows through xdotool and
// xwininfo, the stored shortcut in its configuration file.
class SettingsDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit SettingsDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void cleanup();
    void ctrlCommaInThePanelOpensTheSettings();
    void recordedShortcutReplacesAltSpace();
    void resetBringsBackAltSpace();
    void shortcutInForceIsRecordedNotSummoning();
    void keysThatCloseTheWindow_data();
    void keysThatCloseTheWindow();
    void noShortcutAtStartOpensTheSettings();
    void settingsStayClosedWhileAShortcutWorks();

private:
    [[nodiscard]] QString settingsPath() const;
    [[nodiscard]] std::optional<StoredBinding> storedBinding() const;
    void store(StoredBinding binding) const;
    // Starts the application and waits for its launch message.
    std::unique_ptr<ApplicationProcess> launch();
    // Waits until the window titled `title` is (or is no longer) on screen; its id then. A
    // window not yet created counts as not on screen.
    std::optional<QString> waitForWindow(const ApplicationProcess& application,
                                         const QString& title, bool isViewable);
    [[nodiscard]] static bool waitForFocus(const QString& window);
    // Summons the panel with `shortcut` from the foreign window and waits until it has the
    // keyboard.
    bool summonPanel(const ApplicationProcess& application, const QString& shortcut);
    // Hides the panel with Escape.
    bool dismissPanel(const ApplicationProcess& application);
    // From the panel, with Ctrl+Comma; the settings window's id once it has the keyboard.
    std::optional<QString> openSettings(const ApplicationProcess& application,
                                        const QString& shortcut = QStringLiteral("alt+space"));
    static void terminateCleanly(ApplicationProcess& application);

    QString m_skipReason;
    std::unique_ptr<QTemporaryDir> m_configHome;
    std::unique_ptr<ForeignXWindow> m_otherWindow;
};

void SettingsDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
    m_configHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_configHome->isValid());
    // The window of another application that has the keyboard when the panel is summoned.
    m_otherWindow = std::make_unique<ForeignXWindow>(QRect(40, 40, 200, 120));
    QVERIFY(m_otherWindow->isOpen());
}

void SettingsDesktopTest::cleanup()
{
    m_otherWindow.reset();
    m_configHome.reset();
}

QString SettingsDesktopTest::settingsPath() const
{
    return m_configHome->filePath(QStringLiteral("vellumora/vellumora.conf"));
}

std::optional<StoredBinding> SettingsDesktopTest::storedBinding() const
{
    const QSettings stored(settingsPath(), QSettings::IniFormat);
    if (!stored.contains(QStringLiteral("hotKeyCode")) ||
        !stored.contains(QStringLiteral("hotKeyModifiers"))) {
        return std::nullopt;
    }
    return StoredBinding{stored.value(QStringLiteral("hotKeyCode")).toUInt(),
                         stored.value(QStringLiteral("hotKeyModifiers")).toUInt()};
}

void SettingsDesktopTest::store(StoredBinding binding) const
{
    QSettings stored(settingsPath(), QSettings::IniFormat);
    stored.setValue(QStringLiteral("hotKeyCode"), binding.keyCode);
    stored.setValue(QStringLiteral("hotKeyModifiers"), binding.modifiers);
}

std::unique_ptr<ApplicationProcess> SettingsDesktopTest::launch()
{
    auto application = std::make_unique<ApplicationProcess>(
        applicationPath, QString::fromLocal8Bit(qgetenv("DISPLAY")), m_configHome->path());
    if (!application->start() || !application->waitForLine(launchedLine())) {
        qWarning().noquote() << application->standardError();
        return nullptr;
    }
    return application;
}

std::optional<QString> SettingsDesktopTest::waitForWindow(const ApplicationProcess& application,
                                                          const QString& title, bool isViewable)
{
    std::optional<QString> window;
    const bool reached = QTest::qWaitFor(
        [&] {
            if (!window) {
                window = desktop::windowOf(application.pid(), title);
            }
            if (!window) {
                return !isViewable;
            }
            const std::optional<desktop::WindowState> state = desktop::windowState(*window);
            return state && state->isViewable == isViewable;
        },
        eventTimeoutMilliseconds);
    if (!reached) {
        return std::nullopt;
    }
    return window.value_or(QString());
}

bool SettingsDesktopTest::waitForFocus(const QString& window)
{
    return QTest::qWaitFor([&] { return desktop::focusedWindow() == window; },
                           eventTimeoutMilliseconds);
}

bool SettingsDesktopTest::summonPanel(const ApplicationProcess& application,
                                      const QString& shortcut)
{
    m_otherWindow->takeFocus();
    if (!press(shortcut)) {
        return false;
    }
    const std::optional<QString> panel = waitForWindow(application, desktop::panelTitle, true);
    return panel && waitForFocus(*panel);
}

bool SettingsDesktopTest::dismissPanel(const ApplicationProcess& application)
{
    return press(QStringLiteral("Escape")) &&
           waitForWindow(application, desktop::panelTitle, false).has_value();
}

std::optional<QString> SettingsDesktopTest::openSettings(const ApplicationProcess& application,
                                                         const QString& shortcut)
{
    if (!summonPanel(application, shortcut) || !press(QStringLiteral("ctrl+comma"))) {
        return std::nullopt;
    }
    const std::optional<QString> settings = waitForWindow(application, settingsTitle, true);
    if (!settings || !waitForFocus(*settings)) {
        return std::nullopt;
    }
    return settings;
}

void SettingsDesktopTest::terminateCleanly(ApplicationProcess& application)
{
    application.sendSignal(SIGTERM);
    if (!application.waitForExit()) {
        qWarning().noquote() << application.standardError();
        QFAIL("the application did not end");
    }
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    if (application.exitCode() != 0) {
        qWarning().noquote() << application.standardError();
    }
    QCOMPARE(application.exitCode(), 0);
}

void SettingsDesktopTest::ctrlCommaInThePanelOpensTheSettings()
{
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    QVERIFY(!desktop::windowOf(application->pid(), settingsTitle));
    QVERIFY(summonPanel(*application, QStringLiteral("alt+space")));

    QVERIFY(press(QStringLiteral("ctrl+comma")));

    const std::optional<QString> settings = waitForWindow(*application, settingsTitle, true);
    QVERIFY(settings);
    QVERIFY(waitForWindow(*application, desktop::panelTitle, false));
    // The keyboard stays with the settings window, not with the window the panel came over.
    QVERIFY(waitForFocus(*settings));
    terminateCleanly(*application);
}

void SettingsDesktopTest::recordedShortcutReplacesAltSpace()
{
    {
        const std::unique_ptr<ApplicationProcess> application = launch();
        QVERIFY(application);
        QVERIFY(openSettings(*application));

        // The recorder's button has the keyboard when the window opens; Space clicks it.
        QVERIFY(press(QStringLiteral("space")));
        QVERIFY(press(QStringLiteral("ctrl+shift+k")));

        const StoredBinding controlShiftK{40, 0x1200};
        QVERIFY(QTest::qWaitFor([&] { return storedBinding() == controlShiftK; },
                                eventTimeoutMilliseconds));
        QVERIFY(summonPanel(*application, QStringLiteral("ctrl+shift+k")));
        // Released by the application, Alt-Space is free for another one to take.
        ShortcutHolder other;
        QVERIFY(other.isConnected());
        QVERIFY(other.grabAltSpace());
        QVERIFY(dismissPanel(*application));
        terminateCleanly(*application);
    }
    if (QTest::currentTestFailed()) {
        return;
    }

    // The shortcut outlives the run.
    const std::unique_ptr<ApplicationProcess> restarted = launch();
    QVERIFY(restarted);
    QVERIFY(!restarted->standardError().contains(QStringLiteral("failed to register")));
    QVERIFY(summonPanel(*restarted, QStringLiteral("ctrl+shift+k")));
    terminateCleanly(*restarted);
}

void SettingsDesktopTest::shortcutInForceIsRecordedNotSummoning()
{
    // Ctrl-Shift-K is stored but held by another client, so Alt-Space works in its place; the
    // desktop hands Alt-Space to the application's grab, never to the settings window.
    store({40, 0x1200});
    ShortcutHolder other;
    QVERIFY(other.isConnected());
    QVERIFY(other.grabControlShiftK());
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    QVERIFY(openSettings(*application));

    QVERIFY(press(QStringLiteral("space")));
    QVERIFY(press(QStringLiteral("alt+space")));

    const StoredBinding altSpace{49, 0x800};
    QVERIFY(QTest::qWaitFor([&] { return storedBinding() == altSpace; }, eventTimeoutMilliseconds));
    QVERIFY(!desktop::panelIsViewable(application->pid()));
    terminateCleanly(*application);
}

void SettingsDesktopTest::resetBringsBackAltSpace()
{
    store({40, 0x1200});
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    QVERIFY(openSettings(*application, QStringLiteral("ctrl+shift+k")));

    // From the recorder's button to the reset button, which Space clicks.
    QVERIFY(press(QStringLiteral("Tab")));
    QVERIFY(press(QStringLiteral("space")));

    QVERIFY(QTest::qWaitFor(
        [&] {
            return storedBinding() == StoredBinding{49, 0x800};
        },
        eventTimeoutMilliseconds));
    QVERIFY(summonPanel(*application, QStringLiteral("alt+space")));
    QVERIFY(dismissPanel(*application));
    terminateCleanly(*application);
}

void SettingsDesktopTest::keysThatCloseTheWindow_data()
{
    QTest::addColumn<QString>("keys");

    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Ctrl+W") << "ctrl+w";
}

void SettingsDesktopTest::keysThatCloseTheWindow()
{
    QFETCH(QString, keys);
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    const std::optional<QString> settings = openSettings(*application);
    QVERIFY(settings);

    QVERIFY(press(keys));

    QVERIFY(waitForWindow(*application, settingsTitle, false));
    QVERIFY(application->isRunning());
    // Closed only: it comes back on request.
    QVERIFY(openSettings(*application));
    terminateCleanly(*application);
}

void SettingsDesktopTest::noShortcutAtStartOpensTheSettings()
{
    ShortcutHolder other;
    QVERIFY(other.isConnected());
    QVERIFY(other.grabAltSpace());

    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);

    // Opened by itself, with the keyboard, so that another shortcut can be recorded at once.
    const std::optional<QString> settings = waitForWindow(*application, settingsTitle, true);
    QVERIFY(settings);
    QVERIFY(waitForFocus(*settings));
    QVERIFY(press(QStringLiteral("space")));
    QVERIFY(press(QStringLiteral("ctrl+shift+k")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return storedBinding() == StoredBinding{40, 0x1200};
        },
        eventTimeoutMilliseconds));
    QVERIFY(summonPanel(*application, QStringLiteral("ctrl+shift+k")));
    QVERIFY(dismissPanel(*application));
    terminateCleanly(*application);
}

void SettingsDesktopTest::settingsStayClosedWhileAShortcutWorks()
{
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    // The panel comes with Alt-Space, and the settings window was never made.
    QVERIFY(summonPanel(*application, QStringLiteral("alt+space")));
    QVERIFY(!desktop::windowOf(application->pid(), settingsTitle));
    QVERIFY(dismissPanel(*application));
    terminateCleanly(*application);
}

int main(int argc, char** argv)
{
    // Started before the application object and stopped after it.
    const test::XvfbServer server;
    QString skipReason =
        prepareDesktopSession(server, {QStringLiteral("xdotool"), QStringLiteral("xwininfo")});
    if (skipReason.isEmpty() && QFileInfo(QStringLiteral("/dev/log")).exists()) {
        // The application then logs to the system log, where the test cannot read it.
        skipReason =
            QStringLiteral("a system log is reachable, so the log is not on standard error");
    }
    QCoreApplication application(argc, argv);
    SettingsDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SettingsDesktop.moc"
