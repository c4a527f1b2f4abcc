/*
 * Drives a ShortcutController on a fake platform and checks its status, its log lines and where
 * its presses go. Each test first tells the platform what to refuse, then builds the controller
 * with makeController() and registers a binding; the outcome can be read once registerBinding()
 * returns, unless the platform is set to answer later. Presses arrive through posted work, so
 * test::runPostedWork() has to follow press() before m_triggers or m_recorded is examined. The
 * controller's callbacks write into the fixture's fields, which init() resets before each test.
 */
#include "hotkey/HotKeyBinding.h"
#include "shortcut/HotKeyService.h"
#include "shortcut/ShortcutController.h"
#include "tests/support/FakeHotKeyPlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PostedWork.h"

#include <QTest>
#include <memory>
#include <optional>

using namespace vellumora;
using test::FakeHotKeyPlatform;

// QTest keeps column values in QVariant, so these types must be declared before addColumn() and
// QFETCH use them. Qt registers QList<HotKeyBinding> by itself once its element type is known.
Q_DECLARE_METATYPE(vellumora::HotKeyBinding)
Q_DECLARE_METATYPE(vellumora::HotKeyStatus)

namespace {

using Refusal = HotKeyStatus::Refusal;
using Bindings = QList<HotKeyBinding>;

// Registrations are expected to carry this identifier, and simulated presses carry it too, so that
// they count as presses of the service's own shortcut.
constexpr HotKeyPlatform::HotKeyID ourPress{HotKeyService::signature, HotKeyService::instanceID};
constexpr HotKeyBinding altSpace = HotKeyBinding::defaultBinding;
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};
// The same key code as Alt-Space without a modifier, which is refused as invalidModifiers even
// when nobody holds it.
constexpr HotKeyBinding bareSpace{49, 0};
// An X error: another client holds the combination.
constexpr HotKeyPlatform::Status badAccess = 10;

// Builds the records the fake platform is expected to list, in the order given, since QCOMPARE on
// lists minds the order. No bindings give an empty list: nothing registered.
QList<FakeHotKeyPlatform::HotKey> hotKeysOf(const Bindings& bindings)
{
    QList<FakeHotKeyPlatform::HotKey> hotKeys;
    for (const HotKeyBinding& binding : bindings) {
        hotKeys.append({binding.keyCode, binding.modifiers, ourPress});
    }
    return hotKeys;
}

} // namespace

// What the application does with its shortcut: which combination it asks the desktop for, and
// the default in its place; what the settings show of the answers; where the presses go.
class ShortcutControllerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fallsBackToTheDefault_data();
    void fallsBackToTheDefault();
    void desktopWithoutShortcutsGetsNoFallback_data();
    void desktopWithoutShortcutsGetsNoFallback();
    void lossAndReturnAreShown_data();
    void lossAndReturnAreShown();
    void lateBindingOfTheDefaultIsShown();
    void changedSettingReplacesTheShortcut();
    void pressGoesToTheRecorderWhileItRecords_data();
    void pressGoesToTheRecorderWhileItRecords();
    void pressCarriesItsActivationContext();
    void noPressAfterUnregister();

private:
    void makeController(ShortcutController::DesktopTraits traits = {});

    // Declared before m_controller, which is built on it, so that plain member destruction also
    // removes the controller first.
    std::unique_ptr<FakeHotKeyPlatform> m_platform;
    std::unique_ptr<ShortcutController> m_controller;
    std::unique_ptr<test::LogCapture> m_log;
    QList<ActivationContext> m_triggers;
    // Holds the bindings offered to the recorder, including those it declined because
    // m_isRecording was false.
    Bindings m_recorded;
    // Whether the recorder takes the presses it is offered.
    bool m_isRecording = false;
    int m_settingsOpened = 0;
};

void ShortcutControllerTest::init()
{
    m_platform = std::make_unique<FakeHotKeyPlatform>();
    m_log = std::make_unique<test::LogCapture>();
    m_triggers.clear();
    m_recorded.clear();
    m_isRecording = false;
    m_settingsOpened = 0;
}

// The controller goes before the platform it was built on. Work still queued then runs while m_log
// exists, so that nothing left over runs or logs during the next test.
void ShortcutControllerTest::cleanup()
{
    m_controller.reset();
    m_platform.reset();
    test::runPostedWork();
    m_log.reset();
}

// The callbacks are matched by position: a press to act on, a press offered to the recorder, a
// call to open the settings. The recorder's answer is read when the press arrives, so a test may
// set m_isRecording after this call.
void ShortcutControllerTest::makeController(ShortcutController::DesktopTraits traits)
{
    m_controller = std::make_unique<ShortcutController>(
        *m_platform, traits,
        ShortcutController::Callbacks{
            [this](const ActivationContext& activation) { m_triggers.append(activation); },
            [this](const HotKeyBinding& binding) {
                m_recorded.append(binding);
                return m_isRecording;
            },
            [this] { ++m_settingsOpened; },
        });
}

// `heldElsewhere` is what the platform refuses and `registered` what it must hold at the end;
// `status` lists the requested binding, the refusal and the active binding. With Ctrl-Shift-K
// held, that is Ctrl-Shift-K, registrationFailed and Alt-Space, with Alt-Space alone registered.
void ShortcutControllerTest::fallsBackToTheDefault_data()
{
    QTest::addColumn<HotKeyBinding>("requested");
    QTest::addColumn<Bindings>("heldElsewhere");
    QTest::addColumn<HotKeyStatus>("status");
    QTest::addColumn<Bindings>("registered");
    QTest::addColumn<QStringList>("log");

    const QString fellBack = QStringLiteral("Falling back to the default (Alt-Space).");
    QTest::newRow("requested keys free")
        << controlShiftK << Bindings{} << HotKeyStatus{controlShiftK, {}, controlShiftK}
        << Bindings{controlShiftK} << QStringList{};
    QTest::newRow("requested keys held elsewhere")
        << controlShiftK << Bindings{controlShiftK}
        << HotKeyStatus{controlShiftK, Refusal::registrationFailed, altSpace} << Bindings{altSpace}
        << QStringList{"AppDelegate|error|Hotkey (keyCode 40, modifiers 4608) failed to register: "
                       "Ctrl-Shift-K was refused with status 10. " +
                       fellBack};
    // Nothing is held here, so there is no platform status to quote; the expected text comes from
    // HotKeyError itself.
    QTest::newRow("no modifier")
        << bareSpace << Bindings{} << HotKeyStatus{bareSpace, Refusal::invalidModifiers, altSpace}
        << Bindings{altSpace}
        << QStringList{"AppDelegate|error|Hotkey (keyCode 49, modifiers 0) failed to register: " +
                       HotKeyError::invalidModifiers().description() + QLatin1Char(' ') + fellBack};
    QTest::newRow("default held elsewhere too")
        << controlShiftK << Bindings{controlShiftK, altSpace}
        << HotKeyStatus{controlShiftK, Refusal::registrationFailed, std::nullopt} << Bindings{}
        << QStringList{"AppDelegate|error|Hotkey (keyCode 40, modifiers 4608) failed to register: "
                       "Ctrl-Shift-K was refused with status 10. " +
                           fellBack,
                       "AppDelegate|error|The default hotkey also failed to register: Alt-Space "
                       "was refused with status 10. The panel can no longer be summoned by "
                       "keyboard."};
    // The default is tried a second time: the first refusal may have been a passing one.
    QTest::newRow("default requested and held elsewhere")
        << altSpace << Bindings{altSpace}
        << HotKeyStatus{altSpace, Refusal::registrationFailed, std::nullopt} << Bindings{}
        << QStringList{"AppDelegate|error|Hotkey (keyCode 49, modifiers 2048) failed to register: "
                       "Alt-Space was refused with status 10. " +
                           fellBack,
                       "AppDelegate|error|The default hotkey also failed to register: Alt-Space "
                       "was refused with status 10. The panel can no longer be summoned by "
                       "keyboard."};
}

void ShortcutControllerTest::fallsBackToTheDefault()
{
    QFETCH(HotKeyBinding, requested);
    QFETCH(Bindings, heldElsewhere);
    QFETCH(HotKeyStatus, status);
    QFETCH(Bindings, registered);
    QFETCH(QStringList, log);
    // The refusals must be in place before registerBinding(), which asks for the requested keys
    // and, when refused, for the default within the same call.
    for (const HotKeyBinding& binding : heldElsewhere) {
        m_platform->setRefusalStatusFor(binding.keyCode, binding.modifiers, badAccess);
    }
    makeController();

    m_controller->registerBinding(requested);

    QCOMPARE(m_controller->status().status(), std::optional<HotKeyStatus>(status));
    QCOMPARE(m_platform->registeredHotKeys(), hotKeysOf(registered));
    // The whole log is compared, so the row whose keys are free also checks that success logs
    // nothing.
    QCOMPARE(m_log->lines(), log);
    // Without a shortcut, the user is shown the settings, and nothing else.
    QCOMPARE(m_settingsOpened, status.active ? 0 : 1);
}

void ShortcutControllerTest::desktopWithoutShortcutsGetsNoFallback_data()
{
    QTest::addColumn<bool>("answersLater");

    QTest::newRow("refused at once") << false;
    QTest::newRow("refused later, as a portal does") << true;
}

void ShortcutControllerTest::desktopWithoutShortcutsGetsNoFallback()
{
    QFETCH(bool, answersLater);
    m_platform->setRefusalStatus(1);
    // This turns the refusal from one about a single combination into one about the whole desktop,
    // so the status says shortcutsUnavailable instead of registrationFailed and no second request
    // follows.
    m_platform->setRefusesEveryCombination(true);
    m_platform->setAnswersLater(answersLater);
    makeController({false, true});

    m_controller->registerBinding(controlShiftK);
    m_platform->answerPendingRequests();

    QCOMPARE(m_controller->status().status(),
             std::optional<HotKeyStatus>({controlShiftK, Refusal::shortcutsUnavailable, {}}));
    // The default is not asked for: it would be refused alike, or ask the user a second time.
    QCOMPARE(m_platform->requestedHotKeys(), hotKeysOf({controlShiftK}));
    QCOMPARE(m_log->lines(),
             QStringList{"AppDelegate|error|The desktop gives no global shortcut: Ctrl-Shift-K was "
                         "refused with status 1. Bind the command \"vellumora --toggle\" in the "
                         "desktop's keyboard settings instead."});
    // The settings say how to bind the command, but the user may have done so long ago.
    QCOMPARE(m_settingsOpened, 0);
}

void ShortcutControllerTest::lossAndReturnAreShown_data()
{
    QTest::addColumn<HotKeyBinding>("requested");
    QTest::addColumn<Bindings>("heldElsewhere");
    QTest::addColumn<HotKeyBinding>("active");

    QTest::newRow("requested shortcut") << controlShiftK << Bindings{} << controlShiftK;
    // What comes back is what was lost: the default, not the keys held elsewhere.
    QTest::newRow("default in its place") << controlShiftK << Bindings{controlShiftK} << altSpace;
}

// Registers, takes the shortcut away, presses in vain and brings it back; changeOutcome() reports
// the changes without a new request. In the second row Alt-Space is lost and becomes active again,
// while the requested binding stays Ctrl-Shift-K throughout.
void ShortcutControllerTest::lossAndReturnAreShown()
{
    QFETCH(HotKeyBinding, requested);
    QFETCH(Bindings, heldElsewhere);
    QFETCH(HotKeyBinding, active);
    for (const HotKeyBinding& binding : heldElsewhere) {
        m_platform->setRefusalStatusFor(binding.keyCode, binding.modifiers, badAccess);
    }
    makeController({false, true});
    m_controller->registerBinding(requested);
    // Kept from before the loss because the status is replaced twice below: the second row starts
    // with registrationFailed and ends with no refusal.
    const std::optional<Refusal> refusal = m_controller->status().status()->refusal;
    // The second row has already logged its fallback, which would upset the count of one line
    // below.
    m_log->clear();

    // The portal leaves the bus.
    m_platform->setRefusesEveryCombination(true);
    m_platform->changeOutcome(m_platform->refusal(3));

    QCOMPARE(m_controller->status().status(),
             std::optional<HotKeyStatus>({requested, Refusal::shortcutsUnavailable, {}}));
    QCOMPARE(m_log->lines().size(), 1);
    QVERIFY2(m_log->lines().constFirst().startsWith(
                 QStringLiteral("AppDelegate|error|The desktop took the global shortcut away: ")),
             qPrintable(m_log->lines().constFirst()));
    // A press during the loss must be dropped, not saved up: after the later press m_triggers
    // holds exactly one entry.
    m_platform->press(ourPress);
    test::runPostedWork();
    QVERIFY(m_triggers.isEmpty());

    // One returns, and binds it with keys the user chose there.
    m_platform->changeOutcome(HotKeyPlatform::Bound{QStringLiteral("Ctrl+F9")});

    // The desktop's own name for the keys is shown beside `active`, which stays the binding that
    // was registered and is not worked out from "Ctrl+F9".
    QCOMPARE(m_controller->status().status(),
             std::optional<HotKeyStatus>(
                 {requested, std::nullopt, active, QStringLiteral("Ctrl+F9"), false, true}));
    QCOMPARE(m_settingsOpened, 0);
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_triggers.size(), 1);
    // The loss no longer shows, but what the settings asked for stays what they asked for.
    QCOMPARE(refusal.has_value(), !heldElsewhere.isEmpty());
}

// Ctrl-Shift-K and then Alt-Space are refused inside registerBinding(), which opens the settings
// once. The late answer belongs to the last request, so Alt-Space becomes active and the refusal
// leaves the status.
void ShortcutControllerTest::lateBindingOfTheDefaultIsShown()
{
    // A desktop that refused both, then bound the last request after all.
    m_platform->setRefusalStatus(badAccess);
    makeController();
    m_controller->registerBinding(controlShiftK);
    QCOMPARE(m_settingsOpened, 1);

    m_platform->changeOutcome(HotKeyPlatform::Bound{});

    QCOMPARE(m_controller->status().status(),
             std::optional<HotKeyStatus>({controlShiftK, std::nullopt, altSpace}));
    // The recorder is offered the binding the controller believes to be in force, so recording a
    // press reveals which one that is.
    m_isRecording = true;
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_recorded, Bindings{altSpace});
}

// The old combination must be released, not merely joined by the new one. Both registrations share
// one identifier, so the press at the end checks that it is reported with the new binding and not
// the replaced one.
void ShortcutControllerTest::changedSettingReplacesTheShortcut()
{
    makeController();
    m_controller->registerBinding(altSpace);

    m_controller->registerBinding(controlShiftK);

    QCOMPARE(m_platform->registeredHotKeys(), hotKeysOf({controlShiftK}));
    QCOMPARE(m_controller->status().status(),
             std::optional<HotKeyStatus>({controlShiftK, {}, controlShiftK}));
    m_isRecording = true;
    m_platform->press(ourPress);
    test::runPostedWork();
    QCOMPARE(m_recorded, Bindings{controlShiftK});
}

void ShortcutControllerTest::pressGoesToTheRecorderWhileItRecords_data()
{
    QTest::addColumn<Bindings>("heldElsewhere");
    QTest::addColumn<bool>("isRecording");
    QTest::addColumn<HotKeyBinding>("offered");

    QTest::newRow("recording") << Bindings{} << true << controlShiftK;
    QTest::newRow("not recording") << Bindings{} << false << controlShiftK;
    // The keys pressed are the default's, which the recorder must record, not the others.
    QTest::newRow("recording with the default in force")
        << Bindings{controlShiftK} << true << altSpace;
}

// The recorder is offered the press in each row, and its answer decides the rest: true uses the
// press up, false lets it through to m_triggers. That is why m_recorded has one entry even when
// nothing is being recorded.
void ShortcutControllerTest::pressGoesToTheRecorderWhileItRecords()
{
    QFETCH(Bindings, heldElsewhere);
    QFETCH(bool, isRecording);
    QFETCH(HotKeyBinding, offered);
    for (const HotKeyBinding& binding : heldElsewhere) {
        m_platform->setRefusalStatusFor(binding.keyCode, binding.modifiers, badAccess);
    }
    makeController();
    m_controller->registerBinding(controlShiftK);
    m_isRecording = isRecording;

    m_platform->press(ourPress);
    test::runPostedWork();

    QCOMPARE(m_recorded, Bindings{offered});
    QCOMPARE(m_triggers.size(), isRecording ? 0 : 1);
}

void ShortcutControllerTest::pressCarriesItsActivationContext()
{
    makeController();
    m_controller->registerBinding(altSpace);
    // A portal press brings a token and no time, an X11 press a server time and no token; both
    // must arrive unchanged.
    const ActivationContext portalPress{ActivationContext::Source::shortcut, "portal-token-3",
                                        std::nullopt};
    const ActivationContext x11Press{ActivationContext::Source::shortcut, {}, 777};

    // Both presses are queued before any work runs, which shows that each keeps its own context
    // and that their order holds.
    m_platform->press(ourPress, portalPress);
    m_platform->press(ourPress, x11Press);
    test::runPostedWork();

    QCOMPARE(m_triggers, (QList<ActivationContext>{portalPress, x11Press}));
}

void ShortcutControllerTest::noPressAfterUnregister()
{
    makeController();
    m_controller->registerBinding(altSpace);
    // One on its way when the application ends.
    m_platform->press(ourPress);

    // Unregistering has to come between the press and the posted work. Were the queue run first,
    // the press would be delivered normally and the test would say nothing about one still under
    // way.
    m_controller->unregister();
    test::runPostedWork();

    QVERIFY(m_platform->registeredHotKeys().isEmpty());
    QVERIFY(m_triggers.isEmpty());
    QVERIFY(m_recorded.isEmpty());
}

QTEST_GUILESS_MAIN(ShortcutControllerTest)
#include "tst_ShortcutController.moc"
