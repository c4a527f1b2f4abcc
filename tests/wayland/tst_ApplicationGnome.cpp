#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"
#include "tests/wayland/HeadlessGnome.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace vellumora;

namespace {

// Bounds a failure (a window that never shows, a process that never ends), not the timing.
constexpr int arrivalTimeoutMilliseconds = 30000;

constexpr unsigned returnKey = 0xff0d;
constexpr unsigned escapeKey = 0xff1b;

const QString panelTitle = QStringLiteral("Vellumora");
const QString otherTitle = QStringLiteral("Another application");
const QString dictionaryPath = QStringLiteral(VELLUMORA_DICTIONARY_PATH);

} // namespace

// The application on a GNOME Shell of the test's own, which has no global shortcut portal: the
// user binds the command in the keyboard settings, so the command is what shows the panel here.
// Keys come from the compositor's remote desktop interface, and the shell's extension of the
// test says which window shows where.
class ApplicationGnomeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandShowsPanelThatCopies();
    void panelBesideAnotherWindowStaysOnScreen();
    void commandWithTokenShowsFocusedPanel();

private:
    // Starts the application and waits until it listens for the commands of later starts.
    [[nodiscard]] bool launch();
    [[nodiscard]] QString applicationLog();
    [[nodiscard]] bool panelHasFocus() const;
    void toggle();
    // Presses Return in the panel until the clipboard holds `wanted`, within a bound.
    [[nodiscard]] bool pressReturnUntilCopied(const QString& wanted);
    // Shows the panel, types `query` and copies its translation; on failure, the test fails.
    void lookUp(const QString& query);

    std::unique_ptr<test::HeadlessGnome> m_gnome;
    QProcess* m_application = nullptr;
    QString m_log;
};

void ApplicationGnomeTest::init()
{
    m_gnome = std::make_unique<test::HeadlessGnome>();
    if (!m_gnome->isRunning()) {
        QSKIP(qPrintable(m_gnome->failure()));
    }
    QVERIFY2(m_gnome->userCanRun(QStringLiteral(VELLUMORA_APPLICATION)),
             "the session's user cannot run the application: make the build tree readable");
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
}

void ApplicationGnomeTest::cleanup()
{
    m_application = nullptr;
    m_log.clear();
    m_gnome.reset();
}

bool ApplicationGnomeTest::launch()
{
    m_application = &m_gnome->startClient(QStringLiteral(VELLUMORA_APPLICATION), {},
                                          test::HeadlessDesktop::ClientErrors::captured);
    const QDir runtime(m_gnome->environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    const bool listens = QTest::qWaitFor(
        [&runtime] {
            return !runtime.entryList({QStringLiteral("*.socket")}, QDir::System)
                        .filter(QStringLiteral("Vellumora"))
                        .isEmpty();
        },
        arrivalTimeoutMilliseconds);
    if (!listens) {
        qWarning().noquote() << applicationLog();
    }
    return listens;
}

QString ApplicationGnomeTest::applicationLog()
{
    if (m_application != nullptr) {
        m_log += QString::fromUtf8(m_application->readAll());
    }
    return m_log;
}

bool ApplicationGnomeTest::panelHasFocus() const
{
    const std::optional<test::DesktopWindow> panel = m_gnome->window(panelTitle);
    return panel && panel->active;
}

void ApplicationGnomeTest::toggle()
{
    const auto outcome =
        m_gnome->run(QStringLiteral(VELLUMORA_APPLICATION), {QStringLiteral("--toggle")});
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 0);
}

bool ApplicationGnomeTest::pressReturnUntilCopied(const QString& wanted)
{
    // Return copies once the results are in; until then it copies nothing.
    constexpr int attempts = 15;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!m_gnome->pressKey(returnKey)) {
            return false;
        }
        if (QTest::qWaitFor([this, &wanted] { return m_gnome->clipboardText() == wanted; },
                            arrivalTimeoutMilliseconds / attempts)) {
            return true;
        }
    }
    return false;
}

void ApplicationGnomeTest::lookUp(const QString& query)
{
    DictionaryStore store(50, 10, dictionaryPath);
    const QString wanted = test::copiedByReturn(store, query);
    QVERIFY(!wanted.isEmpty());

    toggle();
    QTRY_VERIFY2_WITH_TIMEOUT(panelHasFocus(), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);
    QVERIFY(m_gnome->type(query));
    QVERIFY2(pressReturnUntilCopied(wanted),
             qPrintable(QStringLiteral("the clipboard holds \"%1\", not \"%2\"; ")
                            .arg(m_gnome->clipboardText(), wanted) +
                        applicationLog()));
}

void ApplicationGnomeTest::commandShowsPanelThatCopies()
{
    QVERIFY(launch());
    QVERIFY(!m_gnome->window(panelTitle));

    lookUp(QStringLiteral("Haus"));
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(m_gnome->window(panelTitle)->appId, QStringLiteral("org.vellumora.Vellumora"));
    const QRect screen = m_gnome->screen();
    QCOMPARE(screen.size(), QSize(1280, 720));
    const QRect panel = m_gnome->window(panelTitle)->frame;
    QVERIFY2(screen.contains(panel),
             qPrintable(QStringLiteral("panel at ") + test::describe(panel)));

    QVERIFY(m_gnome->pressKey(escapeKey));
    QTRY_VERIFY_WITH_TIMEOUT(!m_gnome->window(panelTitle), arrivalTimeoutMilliseconds);
    QCOMPARE(m_application->state(), QProcess::Running);
}

void ApplicationGnomeTest::panelBesideAnotherWindowStaysOnScreen()
{
    QVERIFY(launch());
    // Another application's window, which the shell places the panel beside.
    QProcess& other = m_gnome->startClient(QStringLiteral(VELLUMORA_PROBE_WINDOW), {otherTitle});
    QVERIFY(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_gnome->window(otherTitle) && m_gnome->window(otherTitle)->active,
                             arrivalTimeoutMilliseconds);

    lookUp(QStringLiteral("Haus"));
    if (QTest::currentTestFailed()) {
        return;
    }
    // With its results shown, the whole panel is on the screen.
    const QRect panel = m_gnome->window(panelTitle)->frame;
    QVERIFY2(m_gnome->screen().contains(panel),
             qPrintable(QStringLiteral("panel at ") + test::describe(panel)));
}

void ApplicationGnomeTest::commandWithTokenShowsFocusedPanel()
{
    QVERIFY(launch());
    // A token of the compositor's, as a launcher passes it to the command it starts.
    const auto token = m_gnome->run(QStringLiteral(VELLUMORA_ACTIVATION_TOKEN), {});
    QVERIFY(token.finished);
    QCOMPARE(token.exitCode, 0);
    const qsizetype logged = m_gnome->shellLog().size();

    const auto toggled = m_gnome->run(
        QStringLiteral("env"),
        {QStringLiteral("XDG_ACTIVATION_TOKEN=") + QString::fromUtf8(token.output.trimmed()),
         QStringLiteral(VELLUMORA_APPLICATION), QStringLiteral("--toggle")});
    QVERIFY(toggled.finished);
    QCOMPARE(toggled.exitCode, 0);
    QTRY_VERIFY2_WITH_TIMEOUT(panelHasFocus(), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);

    // And the shell logged no critical fault on the way (GNOME 43 logs one for a window
    // activated before it is mapped).
    const QString shellSince = m_gnome->shellLog().mid(logged);
    QVERIFY2(!shellSince.contains(QStringLiteral("CRITICAL")), qPrintable(shellSince));
}

QTEST_GUILESS_MAIN(ApplicationGnomeTest)
#include "tst_ApplicationGnome.moc"
