#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"
#include "tests/wayland/HeadlessSway.h"
#include "tests/wayland/PortalTestBus.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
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
// Escape hides it, and it goes when the focus goes elsewhere. Unless a test gives it a session
// bus with a fake desktop portal, it has none, and the command is the way to the panel.
class ApplicationWaylandTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toggleShowsPanelWithFocus();
    void returnCopiesForOtherApplications();
    void selectionIsLookedUpWhenThePanelOpens();
    void ownSelectionIsNotTaken();
    void selectionOwnerHoldsUpNothing_data();
    void selectionOwnerHoldsUpNothing();
    void escapeAndSecondToggleHide_data();
    void escapeAndSecondToggleHide();
    void focusElsewhereHides();
    void terminationSignalExitsCleanly();
    void portalShortcutTogglesPanel();
    void portalThatLeavesAndReturns();
    void portalFailureFallsBackToCommand_data();
    void portalFailureFallsBackToCommand();

private:
    // Starts the application, on the session bus at `busAddress` where one is given, and waits
    // until it listens for the commands of later starts.
    [[nodiscard]] bool launch(const QString& busAddress = {});
    // Opens a session bus that the application's user can reach, with the fake portal started
    // with `portal` where that is given; false, after a skip or a failure, where it cannot.
    [[nodiscard]] bool openPortalBus(const std::optional<QJsonObject>& portal);
    // Everything the application has logged so far.
    [[nodiscard]] QString applicationLog();
    [[nodiscard]] PanelState panelState();
    // The shown panel's size; its height grows when results arrive.
    // The panel's window and the output, in the compositor's layout.
    [[nodiscard]] std::optional<QRect> panelRect();
    [[nodiscard]] std::optional<QRect> outputRect();
    [[nodiscard]] QString clipboardText();
    void toggle();
    // Presses Return in the panel until the clipboard holds `wanted`, within a bound.
    [[nodiscard]] bool pressReturnUntilCopied(const QString& wanted);
    void type(const QStringList& arguments);

    std::unique_ptr<test::HeadlessSway> m_sway;
    test::PortalTestBus m_portalBus;
    QProcess* m_application = nullptr;
    QString m_log;
};

void ApplicationWaylandTest::init()
{
    m_sway = std::make_unique<test::HeadlessSway>();
    if (!m_sway->isRunning()) {
        QSKIP(qPrintable(m_sway->failure()));
    }
    QVERIFY2(m_sway->userCanRun(QStringLiteral(VELLUMORA_APPLICATION)),
             "the compositor's user cannot run the application: make the build tree readable");
}

void ApplicationWaylandTest::cleanup()
{
    m_application = nullptr;
    m_log.clear();
    m_sway.reset();
    m_portalBus.close();
}

bool ApplicationWaylandTest::launch(const QString& busAddress)
{
    QProcessEnvironment environment;
    if (!busAddress.isEmpty()) {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    }
    m_application = &m_sway->startClient(QStringLiteral(VELLUMORA_APPLICATION), {}, environment,
                                         test::HeadlessSway::ClientErrors::captured);
    if (!m_application->waitForStarted()) {
        return false;
    }
    const QDir runtime(m_sway->environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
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

bool ApplicationWaylandTest::openPortalBus(const std::optional<QJsonObject>& portal)
{
    m_portalBus.open(test::PrivateSessionBus::Access::everyLocalUser);
    if (QTest::currentTestFailed() || !m_portalBus.bus->isRunning()) {
        return false;
    }
    return !portal || m_portalBus.startPortal(*portal);
}

QString ApplicationWaylandTest::applicationLog()
{
    if (m_application != nullptr) {
        m_log += QString::fromUtf8(m_application->readAll());
    }
    return m_log;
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

namespace {

QRect rectOf(const QJsonObject& node)
{
    const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
            rect.value(QStringLiteral("width")).toInt(),
            rect.value(QStringLiteral("height")).toInt()};
}

} // namespace

std::optional<QRect> ApplicationWaylandTest::panelRect()
{
    const std::optional<QJsonObject> tree = m_sway->tree();
    if (!tree) {
        return std::nullopt;
    }
    const std::optional<QJsonObject> panel = test::findWindow(*tree, panelTitle);
    if (!panel) {
        return std::nullopt;
    }
    return rectOf(*panel);
}

std::optional<QRect> ApplicationWaylandTest::outputRect()
{
    const std::optional<QJsonObject> tree = m_sway->tree();
    if (!tree) {
        return std::nullopt;
    }
    for (const QJsonValue& node : tree->value(QStringLiteral("nodes")).toArray()) {
        const QJsonObject output = node.toObject();
        if (output.value(QStringLiteral("type")).toString() == QLatin1String("output") &&
            !output.value(QStringLiteral("name")).toString().startsWith(QLatin1String("__"))) {
            return rectOf(output);
        }
    }
    return std::nullopt;
}

QString ApplicationWaylandTest::clipboardText()
{
    const auto pasted = m_sway->run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    return pasted.finished && pasted.exitCode == 0 ? QString::fromUtf8(pasted.output) : QString();
}

bool ApplicationWaylandTest::pressReturnUntilCopied(const QString& wanted)
{
    // Return copies once the results are in; until then it copies nothing. Pressed again only
    // now and then: each wtype brings a keymap of its own, which the application compiles anew.
    constexpr int attempts = 15;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        type({QStringLiteral("-k"), QStringLiteral("Return")});
        if (QTest::qWaitFor([this, &wanted] { return clipboardText() == wanted; },
                            arrivalTimeoutMilliseconds / attempts)) {
            return true;
        }
    }
    return false;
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
    QVERIFY(launch());
    QCOMPARE(panelState(), PanelState::hidden);

    toggle();

    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    // Floating at its own size, not tiled across the output: the card's greatest height from
    // the start, since the compositor alone knows where it put the window.
    const std::optional<QRect> panel = panelRect();
    QVERIFY(panel);
    QCOMPARE(panel->size(), QSize(480, 420));
    // Known by its launcher entry's id, which gives the desktop its name and icon.
    const std::optional<QJsonObject> tree = m_sway->tree();
    const std::optional<QJsonObject> window =
        tree ? test::findWindow(*tree, panelTitle) : std::nullopt;
    QVERIFY(window);
    QCOMPARE(window->value(QStringLiteral("app_id")).toString(),
             QStringLiteral("org.vellumora.Vellumora"));
}

void ApplicationWaylandTest::returnCopiesForOtherApplications()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    // What Return is to copy: the first translation of the first result, without annotations.
    DictionaryStore store(50, 10, dictionaryPath);
    const QString wanted = test::copiedByReturn(store, QStringLiteral("Haus"));
    QVERIFY(!wanted.isEmpty());
    QVERIFY(launch());

    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    type({QStringLiteral("Haus")});
    QVERIFY2(pressReturnUntilCopied(wanted), qPrintable(applicationLog()));
    // With its results shown, the whole panel is on the 1280 x 720 output.
    const std::optional<QRect> panel = panelRect();
    const std::optional<QRect> output = outputRect();
    QVERIFY(panel && output);
    QCOMPARE(output->size(), QSize(1280, 720));
    QVERIFY2(output->contains(*panel), qPrintable(QStringLiteral("panel at %1,%2 %3x%4")
                                                      .arg(panel->x())
                                                      .arg(panel->y())
                                                      .arg(panel->width())
                                                      .arg(panel->height())));
    type({QStringLiteral("-k"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);

    // The running application serves the copy after its panel has gone.
    QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), wanted, arrivalTimeoutMilliseconds);
}

void ApplicationWaylandTest::selectionIsLookedUpWhenThePanelOpens()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    DictionaryStore store(50, 10, dictionaryPath);
    const QString wanted = test::copiedByReturn(store, QStringLiteral("Wasser"));
    QVERIFY(!wanted.isEmpty());
    QVERIFY(launch());
    // Selected in another client: the compositor offers it to the panel once it has the focus.
    const auto selected = m_sway->run(QStringLiteral("wl-copy"),
                                      {QStringLiteral("--primary"), QStringLiteral("Wasser")});
    QVERIFY(selected.finished);
    QCOMPARE(selected.exitCode, 0);

    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    QVERIFY2(pressReturnUntilCopied(wanted), qPrintable(applicationLog()));
}

void ApplicationWaylandTest::ownSelectionIsNotTaken()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    DictionaryStore store(50, 10, dictionaryPath);
    const QString typedAlone = test::copiedByReturn(store, QStringLiteral("tür"));
    const QString typedAfterOwn = test::copiedByReturn(store, QStringLiteral("Haustür"));
    QVERIFY(!typedAlone.isEmpty() && !typedAfterOwn.isEmpty() && typedAlone != typedAfterOwn);
    QVERIFY(launch());
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    type({QStringLiteral("Haus")});
    // Selected with the keyboard in the search field: the field makes it the primary selection.
    type({QStringLiteral("-M"), QStringLiteral("shift"), QStringLiteral("-k"),
          QStringLiteral("Home"), QStringLiteral("-m"), QStringLiteral("shift")});
    QTRY_COMPARE_WITH_TIMEOUT(
        m_sway
            ->run(QStringLiteral("wl-paste"),
                  {QStringLiteral("--primary"), QStringLiteral("--no-newline")})
            .output,
        QByteArray("Haus"), arrivalTimeoutMilliseconds);
    type({QStringLiteral("-k"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);

    // Offered again at the next showing, it is ours and not taken: what is typed after the end
    // of the field stands alone.
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    type({QStringLiteral("-k"), QStringLiteral("End"), QStringLiteral("tür")});
    QVERIFY2(pressReturnUntilCopied(typedAlone), qPrintable(applicationLog()));
}

void ApplicationWaylandTest::selectionOwnerHoldsUpNothing_data()
{
    QTest::addColumn<bool>("ownerStops"); // false: an owner of ten megabytes that answers

    QTest::newRow("owner that never answers") << true;
    QTest::newRow("10 MB selection") << false;
}

void ApplicationWaylandTest::selectionOwnerHoldsUpNothing()
{
    QFETCH(bool, ownerStops);
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
    DictionaryStore store(50, 10, dictionaryPath);
    const QString wanted = test::copiedByReturn(store, QStringLiteral("Haus"));
    QVERIFY(!wanted.isEmpty());
    QVERIFY(launch());
    // The selection's owner, in the foreground so that it is the process the harness holds.
    QProcess& owner = m_sway->startClient(
        QStringLiteral("wl-copy"),
        ownerStops ? QStringList{QStringLiteral("--primary"), QStringLiteral("--foreground"),
                                 QStringLiteral("Wasser")}
                   : QStringList{QStringLiteral("--primary"), QStringLiteral("--foreground")});
    QVERIFY(owner.waitForStarted());
    if (!ownerStops) {
        owner.write(QByteArray(10 * 1024 * 1024, 'a'));
        owner.closeWriteChannel();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        m_sway->run(QStringLiteral("wl-paste"),
                    {QStringLiteral("--primary"), QStringLiteral("--no-newline")})
                .exitCode == 0,
        arrivalTimeoutMilliseconds);
    const auto ownerPid = static_cast<pid_t>(owner.processId());
    const auto resumeOwner = qScopeGuard([ownerPid, ownerStops] {
        if (ownerStops) {
            ::kill(ownerPid, SIGCONT);
        }
    });
    if (ownerStops) {
        // Stopped, it holds the pipe the panel asks for the text in, and never writes or closes.
        QCOMPARE(::kill(ownerPid, SIGSTOP), 0);
    }

    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    type({QStringLiteral("Haus")});
    QVERIFY2(pressReturnUntilCopied(wanted), qPrintable(applicationLog()));
    // The toolkit logs this when it has waited for an owner on the main thread.
    QVERIFY2(!applicationLog().contains(QStringLiteral("timeout reading from pipe")),
             qPrintable(applicationLog()));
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
    QVERIFY(launch());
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
    QVERIFY(launch());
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
    QVERIFY(launch());
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);

    QCOMPARE(::kill(static_cast<pid_t>(m_application->processId()), SIGTERM), 0);

    QVERIFY(m_application->waitForFinished(arrivalTimeoutMilliseconds));
    QVERIFY2(m_application->exitStatus() == QProcess::NormalExit, qPrintable(applicationLog()));
    QCOMPARE(m_application->exitCode(), 0);
}

void ApplicationWaylandTest::portalShortcutTogglesPanel()
{
    if (!openPortalBus(QJsonObject())) {
        return;
    }
    QVERIFY(launch(m_portalBus.bus->address()));
    test::FakePortal& portal = *m_portalBus.portal;

    // The stored shortcut (none yet: the default) is what the application asks the desktop for.
    QTRY_VERIFY_WITH_TIMEOUT(!portal.lastBind().isEmpty(), arrivalTimeoutMilliseconds);
    QCOMPARE(portal.lastBind().value(QStringLiteral("preferred_trigger")),
             QStringLiteral("ALT+space"));
    // Under the launcher entry's id, which the desktop shows beside the shortcut.
    QCOMPARE(portal.registeredApplications(),
             QStringList{QStringLiteral("org.vellumora.Vellumora")});
    const QStringList sessions = portal.sessions();
    QCOMPARE(sessions.size(), 1);
    const QString shortcutId = portal.lastBind().value(QStringLiteral("id"));

    // A press of the shortcut, as the desktop reports it.
    portal.activate(sessions.constFirst(), shortcutId);
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    portal.activate(sessions.constFirst(), shortcutId);
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);
    QVERIFY2(!applicationLog().contains(QStringLiteral("no global shortcut")),
             qPrintable(applicationLog()));
}

void ApplicationWaylandTest::portalThatLeavesAndReturns()
{
    if (!openPortalBus(QJsonObject())) {
        return;
    }
    QVERIFY(launch(m_portalBus.bus->address()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_portalBus.portal->lastBind().isEmpty(), arrivalTimeoutMilliseconds);

    // Gone: logged, and the command still brings the panel.
    QVERIFY(m_portalBus.portal->stop());
    QTRY_VERIFY2_WITH_TIMEOUT(
        applicationLog().contains(QStringLiteral("The desktop took the global shortcut away")),
        qPrintable(applicationLog()), arrivalTimeoutMilliseconds);
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::hidden, arrivalTimeoutMilliseconds);

    // Back: bound again, and its presses show the panel.
    if (!m_portalBus.startPortal()) {
        return;
    }
    test::FakePortal& portal = *m_portalBus.portal;
    QTRY_VERIFY_WITH_TIMEOUT(!portal.lastBind().isEmpty(), arrivalTimeoutMilliseconds);
    QTRY_VERIFY_WITH_TIMEOUT(
        applicationLog().count(QStringLiteral("The desktop bound the shortcut")) == 2,
        arrivalTimeoutMilliseconds);
    portal.activate(portal.lastBind().value(QStringLiteral("session")),
                    portal.lastBind().value(QStringLiteral("id")));
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    QCOMPARE(m_application->state(), QProcess::Running);
}

void ApplicationWaylandTest::portalFailureFallsBackToCommand_data()
{
    QTest::addColumn<bool>("portalRuns");
    QTest::addColumn<QJsonObject>("parameters");
    QTest::addColumn<QString>("reason");

    QTest::newRow("bind cancelled")
        << true << QJsonObject{{"bind_response", 1}} << "the user cancelled the shortcut";
    QTest::newRow("no global shortcuts interface")
        << true << QJsonObject{{"global_shortcuts", false}}
        << "the desktop portal offers no global shortcuts";
    QTest::newRow("no portal service")
        << false << QJsonObject() << "no desktop portal is on the session bus";
}

void ApplicationWaylandTest::portalFailureFallsBackToCommand()
{
    QFETCH(bool, portalRuns);
    QFETCH(QJsonObject, parameters);
    QFETCH(QString, reason);
    if (!openPortalBus(portalRuns ? std::optional(parameters) : std::nullopt)) {
        return;
    }
    QVERIFY(launch(m_portalBus.bus->address()));

    // The log says why and what to bind instead, as the settings' status does.
    const QString fallback = QStringLiteral("The desktop gives no global shortcut: Alt-Space "
                                            "cannot be had through the desktop portal: %1. Bind "
                                            "the command \"vellumora --toggle\"")
                                 .arg(reason);
    QTRY_VERIFY2_WITH_TIMEOUT(applicationLog().contains(fallback), qPrintable(applicationLog()),
                              arrivalTimeoutMilliseconds);

    // And the command still brings the panel.
    toggle();
    QTRY_COMPARE_WITH_TIMEOUT(panelState(), PanelState::focused, arrivalTimeoutMilliseconds);
    QCOMPARE(m_application->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(ApplicationWaylandTest)
#include "tst_ApplicationWayland.moc"
