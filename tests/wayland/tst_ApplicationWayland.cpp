#include "core/DictionaryStore.h"
#include "core/TranslationText.h"
#include "tests/support/WaitForLookup.h"
#include "tests/wayland/HeadlessSway.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>

using namespace vellumora;

namespace {

// Bounds a failure (a window that never shows, a process that never ends), not the timing.
constexpr int arrivalTimeoutMilliseconds = 30000;

const QString panelTitle = QStringLiteral("Vellumora");
const QString otherTitle = QStringLiteral("Another application");
const QString dictionaryPath = QStringLiteral(VELLUMORA_DICTIONARY_PATH);

enum class PanelState { hidden, shownWithoutFocus, focused };

} // namespace

// The application as a Wayland client of a real compositor (headless sway), driven from outside
// as a user drives it: the command shows and hides the panel, typing looks up, Return copies,
// Escape hides it, and it goes when the focus goes elsewhere. The session has no bus, so there
// is no portal and the command is the way to the panel.
class ApplicationWaylandTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toggleShowsPanelWithFocus();
    void returnCopiesForOtherApplications();
    void escapeAndSecondToggleHide_data();
    void escapeAndSecondToggleHide();
    void focusElsewhereHides();
    void terminationSignalExitsCleanly();

private:
    [[nodiscard]] PanelState panelState();
    // The shown panel's size; its height grows when results arrive.
    [[nodiscard]] std::optional<QSize> panelSize();
    [[nodiscard]] QString clipboardText();
    void toggle();
    void type(const QStringList& arguments);

    std::unique_ptr<test::HeadlessSway> m_sway;
    QProcess* m_application = nullptr;
};

void ApplicationWaylandTest::init()
{
    m_sway = std::make_unique<test::HeadlessSway>();
    if (!m_sway->isRunning()) {
        QSKIP(qPrintable(m_sway->failure()));
    }
    QVERIFY2(m_sway->userCanRun(QStringLiteral(VELLUMORA_APPLICATION)),
             "the compositor's user cannot run the application: make the build tree readable");
    m_application = &m_sway->startClient(QStringLiteral(VELLUMORA_APPLICATION), {});
    QVERIFY(m_application->waitForStarted());
    // Ready once it listens for the commands of later starts.
    const QDir runtime(m_sway->environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    QTRY_VERIFY_WITH_TIMEOUT(!runtime.entryList({QStringLiteral("*.socket")}, QDir::System)
                                  .filter(QStringLiteral("Vellumora"))
                                  .isEmpty(),
                             arrivalTimeoutMilliseconds);
}

void ApplicationWaylandTest::cleanup()
{
    m_application = nullptr;
    m_sway.reset();
}

PanelState ApplicationWaylandTest::panelState()
{
    const std::optional<QJsonObject> tree = m_sway->tree();
    if (!tree) {
        return PanelState::hidden;
    }
    const std::optional<QJsonObject> panel = test::findWindow(*tree, panelTitle);
    if (!panel || !panel->value(QStringLiteral("visible")).toBool(true)) {
        return PanelState::hidden;
    }
    return panel->value(QStringLiteral("focused")).toBool() ? PanelState::focused
                                                            : PanelState::shownWithoutFocus;
}

std::optional<QSize> ApplicationWaylandTest::panelSize()
{
    const std::optional<QJsonObject> tree = m_sway->tree();
    if (!tree) {
        return std::nullopt;
    }
    const std::optional<QJsonObject> panel = test::findWindow(*tree, panelTitle);
    if (!panel) {
        return std::nullopt;
    }
    const QJsonObject rect = panel->value(QStringLiteral("rect")).toObject();
    return QSize(rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt());
}

QString ApplicationWaylandTest::clipboardText()
{
    const auto pasted = m_sway->run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    return pasted.finished && pasted.exitCode == 0 ? QString::fromUtf8(pasted.output) : QString();
}

void ApplicationWaylandTest::toggle()
{
    const auto outcome =
        m_sway->run(QStringLiteral(VELLUMORA_APPLICATION), {QStringLiteral("--toggle")});
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, 0);
}

void ApplicationWaylandTest::type(const QStringList& arguments)
{
    const auto typed = m_sway->run(QStringLiteral("wtype"), arguments);
    QVERIFY(typed.finished);
    QCOMPARE(typed.exitCode, 0);
}

void ApplicationWaylandTest::toggleShowsPanelWithFocus()
{
    QCOMPARE(panelState(), PanelState::hidden);

    toggle();

    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    // Floating at its own size, not tiled across the output.
    QCOMPARE(panelSize(), QSize(480, 56));
}

void ApplicationWaylandTest::returnCopiesForOtherApplications()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    // What Return is to copy: the first translation of the first result, without annotations.
    DictionaryStore store(50, 10, dictionaryPath);
    const std::optional<LookupReply> reply = test::waitForLookup(store, QStringLiteral("Haus"));
    QVERIFY(reply && !reply->results.isEmpty() &&
            !reply->results.constFirst().translations.isEmpty());
    const QString wanted = plainTranslation(reply->results.constFirst().translations.constFirst());

    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    const std::optional<QSize> idle = panelSize();
    QVERIFY(idle);

    type({QStringLiteral("Haus")});
    QTRY_VERIFY_WITH_TIMEOUT(panelSize().value_or(QSize()).height() > idle->height(),
                             arrivalTimeoutMilliseconds);
    type({QStringLiteral("-k"), QStringLiteral("Return")});
    type({QStringLiteral("-k"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);

    // The running application serves the copy after its panel has gone.
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), wanted, arrivalTimeoutMilliseconds);
}

void ApplicationWaylandTest::escapeAndSecondToggleHide_data()
{
    QTest::addColumn<bool>("escape"); // false: a second --toggle

    QTest::newRow("Escape") << true;
    QTest::newRow("second --toggle") << false;
}

void ApplicationWaylandTest::escapeAndSecondToggleHide()
{
    QFETCH(bool, escape);
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);

    if (escape) {
        type({QStringLiteral("-k"), QStringLiteral("Escape")});
    } else {
        toggle();
    }

    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);
    QCOMPARE(m_application->state(), QProcess::Running);
}

void ApplicationWaylandTest::focusElsewhereHides()
{
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);

    // The compositor gives a new window the focus.
    QProcess& other = m_sway->startClient(QStringLiteral(VELLUMORA_PROBE_WINDOW), {otherTitle});
    QVERIFY(other.waitForStarted());

    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);
    QCOMPARE(m_application->state(), QProcess::Running);
}

void ApplicationWaylandTest::terminationSignalExitsCleanly()
{
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);

    QCOMPARE(::kill(static_cast<pid_t>(m_application->processId()), SIGTERM), 0);

    QVERIFY(m_application->waitForFinished(arrivalTimeoutMilliseconds));
    QCOMPARE(m_application->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_application->exitCode(), 0);
}

QTEST_GUILESS_MAIN(ApplicationWaylandTest)
#include "tst_ApplicationWayland.moc"
