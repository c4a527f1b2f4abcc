#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"
#include "tests/wayland/HeadlessKWin.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <csignal>
#include <memory>

using namespace vellumora;

namespace {

// Bounds a failure (a window that never shows, a process that never ends), not the timing.
constexpr int arrivalTimeoutMilliseconds = 30000;

const QString panelTitle = QStringLiteral("Vellumora");
const QString dictionaryPath = QStringLiteral(VELLUMORA_DICTIONARY_PATH);
const QString boundToAltSpace = QStringLiteral("The desktop bound the shortcut to Alt+Space.");

} // namespace

// The application on a KDE Plasma stack of the test's own (KWin, its kglobalaccel, the desktop
// portal with its KDE backend), driven as a user drives it: the shortcut the application asks the
// portal for is pressed on the keyboard, and KWin says which window shows where.
class ApplicationKWinTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortcutShowsPanelThatCopies();
    void restartKeepsTheShortcut();
    void shortcutHeldElsewhereIsReported();

private:
    // Starts the application and waits until it has logged `line`.
    [[nodiscard]] bool launchAndWaitFor(const QString& line);
    // Starts the application and waits until the desktop has bound its shortcut.
    [[nodiscard]] bool launchAndBind() { return launchAndWaitFor(boundToAltSpace); }
    [[nodiscard]] QString applicationLog();
    [[nodiscard]] bool panelHasFocus() const;
    [[nodiscard]] bool panelShown() const;
    [[nodiscard]] QString clipboardText();
    // Presses Return in the panel until the clipboard holds `wanted`, within a bound.
    [[nodiscard]] bool pressReturnUntilCopied(const QString& wanted);
    // The components kglobalaccel knows, by their object paths.
    [[nodiscard]] QStringList shortcutComponents();

    std::unique_ptr<test::HeadlessKWin> m_kwin;
    QProcess* m_application = nullptr;
    QString m_log;
};

void ApplicationKWinTest::init()
{
    m_kwin = std::make_unique<test::HeadlessKWin>();
    if (!m_kwin->isRunning()) {
        QSKIP(qPrintable(m_kwin->failure()));
    }
    QVERIFY2(m_kwin->userCanRun(QStringLiteral(VELLUMORA_APPLICATION)),
             "the session's user cannot run the application: make the build tree readable");
    QVERIFY2(m_kwin->startPortal(), qPrintable(m_kwin->failure()));
}

void ApplicationKWinTest::cleanup()
{
    m_application = nullptr;
    m_log.clear();
    m_kwin.reset();
}

bool ApplicationKWinTest::launchAndWaitFor(const QString& line)
{
    m_log.clear();
    m_application = &m_kwin->startClient(QStringLiteral(VELLUMORA_APPLICATION), {},
                                         test::HeadlessDesktop::ClientErrors::captured);
    const bool bound = QTest::qWaitFor(
        [this, &line] {
            return m_application->state() == QProcess::NotRunning ||
                   applicationLog().contains(line);
        },
        arrivalTimeoutMilliseconds);
    if (!bound || m_application->state() == QProcess::NotRunning) {
        qWarning().noquote() << applicationLog();
        return false;
    }
    return true;
}

QString ApplicationKWinTest::applicationLog()
{
    if (m_application != nullptr) {
        m_log += QString::fromUtf8(m_application->readAll());
    }
    return m_log;
}

bool ApplicationKWinTest::panelShown() const
{
    return m_kwin->window(panelTitle).has_value();
}

bool ApplicationKWinTest::panelHasFocus() const
{
    const std::optional<test::DesktopWindow> panel = m_kwin->window(panelTitle);
    return panel && panel->active;
}

QString ApplicationKWinTest::clipboardText()
{
    const auto pasted =
        m_kwin->run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, 2000);
    return pasted.finished && pasted.exitCode == 0 ? QString::fromUtf8(pasted.output) : QString();
}

bool ApplicationKWinTest::pressReturnUntilCopied(const QString& wanted)
{
    // Return copies once the results are in; until then it copies nothing.
    constexpr int attempts = 15;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!m_kwin->pressKeys({QStringLiteral("--key"), QStringLiteral("Return")})) {
            return false;
        }
        if (QTest::qWaitFor([this, &wanted] { return clipboardText() == wanted; },
                            arrivalTimeoutMilliseconds / attempts)) {
            return true;
        }
    }
    return false;
}

QStringList ApplicationKWinTest::shortcutComponents()
{
    const QDBusReply<QList<QDBusObjectPath>> components =
        m_kwin->bus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
            QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("allComponents")));
    QStringList paths;
    for (const QDBusObjectPath& path : components.value()) {
        paths.append(path.path());
    }
    return paths;
}

void ApplicationKWinTest::shortcutShowsPanelThatCopies()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    DictionaryStore store(50, 10, dictionaryPath);
    const QString wanted = test::copiedByReturn(store, QStringLiteral("Haus"));
    QVERIFY(!wanted.isEmpty());
    QVERIFY(launchAndBind());
    QVERIFY(!panelShown());

    // Alt+Space, pressed on the keyboard, goes through kglobalaccel and the portal.
    QVERIFY(m_kwin->pressKeys({QStringLiteral("--key"), QStringLiteral("alt+space")}));
    QTRY_VERIFY2_WITH_TIMEOUT(panelHasFocus(), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);
    QCOMPARE(m_kwin->window(panelTitle)->appId, QStringLiteral("org.vellumora.Vellumora"));

    QVERIFY(m_kwin->pressKeys({QStringLiteral("--type"), QStringLiteral("Haus")}));
    QVERIFY2(pressReturnUntilCopied(wanted), qPrintable(applicationLog()));
    // With its results shown, the whole panel is on the 1280 x 720 screen, wherever KWin put it.
    const QRect screen = m_kwin->screen();
    QCOMPARE(screen.size(), QSize(1280, 720));
    const QRect panel = m_kwin->window(panelTitle)->frame;
    QVERIFY2(screen.contains(panel),
             qPrintable(QStringLiteral("panel at ") + test::describe(panel)));

    QVERIFY(m_kwin->pressKeys({QStringLiteral("--key"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(!panelShown(), arrivalTimeoutMilliseconds);
    // The running application serves the copy after its panel has gone.
    QCOMPARE(clipboardText(), wanted);

    // It quits cleanly; under the sanitizers, a leak of ours would make the exit code non-zero.
    QCOMPARE(::kill(static_cast<pid_t>(m_application->processId()), SIGTERM), 0);
    QVERIFY(m_application->waitForFinished(arrivalTimeoutMilliseconds));
    QVERIFY2(m_application->exitStatus() == QProcess::NormalExit && m_application->exitCode() == 0,
             qPrintable(applicationLog()));
}

void ApplicationKWinTest::restartKeepsTheShortcut()
{
    QVERIFY(launchAndBind());
    QCOMPARE(::kill(static_cast<pid_t>(m_application->processId()), SIGTERM), 0);
    QVERIFY(m_application->waitForFinished(arrivalTimeoutMilliseconds));
    QVERIFY2(m_application->exitStatus() == QProcess::NormalExit && m_application->exitCode() == 0,
             qPrintable(applicationLog()));

    // Started again, it finds its registration of the first start and keeps the keys.
    QVERIFY(launchAndBind());
    QVERIFY(m_kwin->pressKeys({QStringLiteral("--key"), QStringLiteral("alt+space")}));
    QTRY_VERIFY2_WITH_TIMEOUT(panelHasFocus(), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);
    // One component for both starts, not one more for each.
    const QStringList ours = shortcutComponents().filter(QStringLiteral("ellumora"));
    QCOMPARE(ours.size(), 1);
}

void ApplicationKWinTest::shortcutHeldElsewhereIsReported()
{
    // Another component, registered with kglobalaccel before the application starts, holds
    // Alt+Space (as KRunner does on Plasma).
    const QStringList otherAction{QStringLiteral("org.example.Launcher"), QStringLiteral("open"),
                                  QStringLiteral("Launcher"), QStringLiteral("Open the launcher")};
    const auto callKGlobalAccel = [this](const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
            QStringLiteral("org.kde.KGlobalAccel"), method);
        call.setArguments(arguments);
        return m_kwin->bus().call(call);
    };
    QCOMPARE(callKGlobalAccel(QStringLiteral("doRegister"), {otherAction}).type(),
             QDBusMessage::ReplyMessage);
    // Flags: the keys are present, and set as given rather than loaded from the configuration.
    constexpr uint setPresentAsGiven = 2 | 4;
    const QDBusMessage set = callKGlobalAccel(
        QStringLiteral("setShortcut"),
        {otherAction, QVariant::fromValue(QList<int>{(Qt::ALT | Qt::Key_Space).toCombined()}),
         setPresentAsGiven});
    QCOMPARE(set.type(), QDBusMessage::ReplyMessage);

    // The portal names Alt+Space all the same; the application finds out and says so.
    QVERIFY(launchAndWaitFor(QStringLiteral("Alt+Space is taken by another of its shortcuts.")));
    QTRY_VERIFY2_WITH_TIMEOUT(
        applicationLog().contains(QStringLiteral("The desktop gives no global shortcut")),
        qPrintable(applicationLog()), arrivalTimeoutMilliseconds);
    QVERIFY2(!applicationLog().contains(boundToAltSpace), qPrintable(applicationLog()));

    // The command still shows the panel.
    const auto toggled =
        m_kwin->run(QStringLiteral(VELLUMORA_APPLICATION), {QStringLiteral("--toggle")});
    QVERIFY(toggled.finished);
    QCOMPARE(toggled.exitCode, 0);
    QTRY_VERIFY2_WITH_TIMEOUT(panelHasFocus(), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);
}

QTEST_GUILESS_MAIN(ApplicationKWinTest)
#include "tst_ApplicationKWin.moc"
