/*
 * Checks the hot-key interface that sits on top of the portal client: how the portal's answers,
 * changes and presses reach the callbacks given to it. Each registration has one callback that
 * hears the first outcome, Bound or an error, exactly once; whatever changes later goes to the
 * outcome change handlers, and presses go to the press handlers. These calls return Registration
 * objects that keep the callback alive, and dropping one ends it, which the last two tests rely
 * on. The fake portal can hold back or omit its answer, so the tests decide whether an outcome
 * comes before or after the time-out.
 */
#include "platform/wayland/PortalHotKeyPlatform.h"
#include "tests/wayland/PortalTestBus.h"

#include <QJsonArray>
#include <QTest>
#include <memory>
#include <optional>
#include <variant>

using namespace vellumora;
using wayland::PortalFailure;
using wayland::PortalHotKeyPlatform;

namespace {

using test::arrivalTimeoutMilliseconds;
using test::shortcutId;

// Passed to registerHotKey() and expected back unchanged in a press, so that the receiver can tell
// whose hot key it was.
constexpr HotKeyPlatform::HotKeyID ourId{0x566C6D72, 1};

} // namespace

// The hot-key interface over the portal client, against a fake desktop portal on a private
// session bus: what the application's hot-key service sees of a Wayland desktop.
class PortalHotKeyPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bindsWithTheDesktopsTrigger();
    void pressCarriesIdAndActivationToken();
    void laterChangesAreReported();
    void refusesForEveryFailure_data();
    void refusesForEveryFailure();
    void answerAfterTimeoutBindsAfterAll();
    void droppedRegistrationClosesSessionUntold();
    void droppedHandlerReceivesNoPress();

private:
    [[nodiscard]] std::unique_ptr<PortalHotKeyPlatform> makePlatform() const;

    // Opened and closed around every test and data row. The platform gets its client connection
    // and settings, and the tests steer its portal and clock.
    test::PortalTestBus m_session;
};

void PortalHotKeyPlatformTest::init()
{
    m_session.open();
}

void PortalHotKeyPlatformTest::cleanup()
{
    m_session.close();
}

// Only builds the platform; nothing is bound yet, so a test can install its handlers before it
// registers a key.
std::unique_ptr<PortalHotKeyPlatform> PortalHotKeyPlatformTest::makePlatform() const
{
    return std::make_unique<PortalHotKeyPlatform>(m_session.client, m_session.settings());
}

void PortalHotKeyPlatformTest::bindsWithTheDesktopsTrigger()
{
    // The portal names other keys than those asked for, Ctrl+F12 against Ctrl+Shift+K, so the
    // checks below can tell the desktop's trigger from the requested one.
    if (!m_session.startPortal({{"trigger_description", "Ctrl+F12"}})) {
        return;
    }
    const auto platform = makePlatform();
    std::optional<HotKeyPlatform::Outcome> outcome;

    // The result has to be kept for as long as the hot key is wanted, since dropping it closes the
    // session. The outcome is declared before it and so outlives it, which matters because the
    // callback holds a reference.
    const HotKeyPlatform::Registration registration = platform->registerHotKey(
        40, controlKey | shiftKey, ourId,
        [&outcome](const HotKeyPlatform::Outcome& told) { outcome = told; });

    // The outcome must not arrive from within registerHotKey(): the caller does not yet hold the
    // registration at that point.
    QVERIFY(!outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), arrivalTimeoutMilliseconds);
    // get_if() gives null when the outcome is an error, so a refusal fails the check below instead
    // of throwing.
    const auto* const bound = std::get_if<HotKeyPlatform::Bound>(&*outcome);
    QVERIFY(bound != nullptr);
    QCOMPARE(bound->trigger, QStringLiteral("Ctrl+F12"));
    QCOMPARE(m_session.portal->lastBind().value("preferred_trigger"),
             QStringLiteral("CTRL+SHIFT+k"));
}

void PortalHotKeyPlatformTest::pressCarriesIdAndActivationToken()
{
    if (!m_session.startPortal()) {
        return;
    }
    const auto platform = makePlatform();
    QList<HotKeyPlatform::Press> presses;
    // Installed before the hot key is registered, so no press can come before there is somebody to
    // take it.
    const HotKeyPlatform::Registration handler = platform->installPressHandler(
        [&presses](const HotKeyPlatform::Press& press) { presses.append(press); });
    bool bound = false;
    const HotKeyPlatform::Registration registration = platform->registerHotKey(
        49, optionKey, ourId, [&bound](const HotKeyPlatform::Outcome& told) {
            bound = std::holds_alternative<HotKeyPlatform::Bound>(told);
        });
    // A refusal leaves the flag false and shows up here as a time-out. The press below needs a
    // session that is already bound.
    QTRY_VERIFY_WITH_TIMEOUT(bound, arrivalTimeoutMilliseconds);

    m_session.portal->activate(m_session.portal->sessions().constLast(), shortcutId,
                               "wayland-token-7");

    QTRY_COMPARE_WITH_TIMEOUT(presses.size(), 1, arrivalTimeoutMilliseconds);
    QVERIFY(presses.constFirst().id == ourId);
    // The token makes the whole way from the signal's options to the handler, and the source tells
    // the receiver that a shortcut caused the activation.
    QCOMPARE(presses.constFirst().activation.activationToken, QByteArray("wayland-token-7"));
    QCOMPARE(presses.constFirst().activation.source, ActivationContext::Source::shortcut);
}

void PortalHotKeyPlatformTest::laterChangesAreReported()
{
    // Holding the bind's answer opens a span in which the trigger can change before the first
    // outcome is known.
    if (!m_session.startPortal({{"held", QJsonArray{"BindShortcuts"}}})) {
        return;
    }
    const auto platform = makePlatform();
    // Kept apart from the outcome below: the list gets what the change handler hears, the optional
    // what the registration's own callback hears. The test is about which of the two gets each
    // piece of news.
    QList<HotKeyPlatform::Outcome> changes;
    const HotKeyPlatform::Registration handler = platform->installOutcomeChangeHandler(
        [&changes](const HotKeyPlatform::Outcome& changed) { changes.append(changed); });
    int presses = 0;
    const HotKeyPlatform::Registration pressHandler =
        platform->installPressHandler([&presses](const HotKeyPlatform::Press&) { ++presses; });
    std::optional<HotKeyPlatform::Outcome> outcome;
    const HotKeyPlatform::Registration registration = platform->registerHotKey(
        49, optionKey, ourId, [&outcome](const HotKeyPlatform::Outcome& told) { outcome = told; });
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.portal->lastBind().isEmpty(), arrivalTimeoutMilliseconds);
    // Taken from the bind request, since the bind has not been answered yet and the test needs the
    // path to address the session.
    const QString session = m_session.portal->lastBind().value(QStringLiteral("session"));

    // Before the bind's answer the outcome carries the trigger; a change then is no news.
    m_session.portal->changeTrigger(session, shortcutId, QStringLiteral("Ctrl+F8"));
    m_session.portal->releaseResponse(QStringLiteral("BindShortcuts"));
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyPlatform::Bound>(*outcome));
    // The answer says Alt+Space and comes after the change to Ctrl+F8, so it decides the first
    // outcome. The change itself must have left no trace in the list of changes.
    QCOMPARE(std::get<HotKeyPlatform::Bound>(*outcome).trigger, QStringLiteral("Alt+Space"));
    QVERIFY(changes.isEmpty());

    // The user gives it other keys in the desktop's settings.
    m_session.portal->changeTrigger(session, shortcutId, QStringLiteral("Ctrl+F9"));
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyPlatform::Bound>(changes.constLast()));
    QCOMPARE(std::get<HotKeyPlatform::Bound>(changes.constLast()).trigger,
             QStringLiteral("Ctrl+F9"));

    // The portal leaves the bus: the shortcut is lost, and nothing else is reported.
    QVERIFY(m_session.portal->stop());
    // The second entry is the loss. Comparing it with refusalOf() shows that a later loss is told
    // in the same words as a registration refused for the same failure.
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyError>(changes.constLast()));
    QCOMPARE(std::get<HotKeyError>(changes.constLast()),
             PortalHotKeyPlatform::refusalOf(PortalFailure::noService));

    // One returns: bound again, with its words for the keys.
    if (!m_session.startPortal({{"trigger_description", "Alt+Space"}})) {
        return;
    }
    // The platform binds again without a new registerHotKey() call, and reports it to the change
    // handler, because the registration's own callback has already had its one outcome. This
    // portal holds nothing back, so the answer needs no release.
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 3, arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyPlatform::Bound>(changes.constLast()));
    QCOMPARE(std::get<HotKeyPlatform::Bound>(changes.constLast()).trigger,
             QStringLiteral("Alt+Space"));
    // A press sent after the bind arrives after anything else the bind caused.
    m_session.portal->activate(m_session.portal->lastBind().value(QStringLiteral("session")),
                               shortcutId);
    QTRY_COMPARE_WITH_TIMEOUT(presses, 1, arrivalTimeoutMilliseconds);
    // Still three after the press: the return was reported once, not once for the bind and again
    // for the trigger's description.
    QCOMPARE(changes.size(), 3);
}

void PortalHotKeyPlatformTest::refusesForEveryFailure_data()
{
    QTest::addColumn<bool>("portalRuns");
    QTest::addColumn<QJsonObject>("parameters");
    QTest::addColumn<PortalFailure>("failure");
    // Only a part of the expected message, so the rest of the sentence can be reworded without
    // touching the table.
    QTest::addColumn<QString>("reason");

    QTest::newRow("no portal service")
        << false << QJsonObject() << PortalFailure::noService << "no desktop portal";
    QTest::newRow("no global shortcuts interface")
        << true << QJsonObject{{"global_shortcuts", false}} << PortalFailure::noInterface
        << "global shortcuts";
    QTest::newRow("cancelled") << true << QJsonObject{{"bind_response", 1}}
                               << PortalFailure::cancelled << "cancelled";
    QTest::newRow("refused") << true << QJsonObject{{"bind_response", 2}} << PortalFailure::refused
                             << "refused";
    QTest::newRow("no answer") << true << QJsonObject{{"silent", QJsonArray{"BindShortcuts"}}}
                               << PortalFailure::timedOut << "in time";
}

void PortalHotKeyPlatformTest::refusesForEveryFailure()
{
    QFETCH(bool, portalRuns);
    QFETCH(QJsonObject, parameters);
    QFETCH(PortalFailure, failure);
    QFETCH(QString, reason);
    if (portalRuns && !m_session.startPortal(parameters)) {
        return;
    }
    const auto platform = makePlatform();
    // Counted beside the stored outcome, which a second call would simply overwrite unnoticed.
    int outcomes = 0;
    std::optional<HotKeyPlatform::Outcome> outcome;

    const HotKeyPlatform::Registration registration =
        platform->registerHotKey(49, optionKey, ourId, [&](const HotKeyPlatform::Outcome& told) {
            ++outcomes;
            outcome = told;
        });
    // Only this row needs the clock. The bind must be with the portal before the time runs out,
    // and silence until then must not produce an outcome.
    if (failure == PortalFailure::timedOut) {
        QTRY_VERIFY_WITH_TIMEOUT(!m_session.portal->lastBind().isEmpty(),
                                 arrivalTimeoutMilliseconds);
        QVERIFY(!outcome);
        m_session.clock.advance(test::responseTimeout);
    }

    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), arrivalTimeoutMilliseconds);
    const auto* const refusal = std::get_if<HotKeyError>(&*outcome);
    QVERIFY(refusal != nullptr);
    // The status has to follow from the failure through statusOf(), and none of them may be 0, so
    // that a caller can tell it from a status without an error.
    QCOMPARE(refusal->status(), PortalHotKeyPlatform::statusOf(failure));
    QVERIFY(refusal->status() != 0);
    QCOMPARE(refusal->kind(), HotKeyError::Kind::shortcutsUnavailable);
    QVERIFY2(refusal->reason().contains(reason), qPrintable(refusal->reason()));
    // A time-out is left out because the session then stays open for a late answer, as the next
    // test shows. In the other rows every session the portal created must have been closed.
    if (portalRuns && failure != PortalFailure::timedOut) {
        // Nothing stays registered, nor waits at the desktop.
        m_session.awaitPortalCaughtUp();
        QCOMPARE(m_session.portal->closedSessions(), m_session.portal->sessions());
    }
    // Checked last, so that a second outcome arriving during the waits above would still be
    // counted.
    QCOMPARE(outcomes, 1);
}

// The first outcome is the time-out, and it is final for the registration's callback. The later
// success therefore arrives as a change, and presses work from then on although the registration
// was first refused.
void PortalHotKeyPlatformTest::answerAfterTimeoutBindsAfterAll()
{
    if (!m_session.startPortal({{"held", QJsonArray{"BindShortcuts"}}})) {
        return;
    }
    const auto platform = makePlatform();
    QList<HotKeyPlatform::Outcome> changes;
    const HotKeyPlatform::Registration changeHandler = platform->installOutcomeChangeHandler(
        [&changes](const HotKeyPlatform::Outcome& changed) { changes.append(changed); });
    QList<HotKeyPlatform::Press> presses;
    const HotKeyPlatform::Registration pressHandler = platform->installPressHandler(
        [&presses](const HotKeyPlatform::Press& press) { presses.append(press); });
    std::optional<HotKeyPlatform::Outcome> outcome;
    const HotKeyPlatform::Registration registration = platform->registerHotKey(
        49, optionKey, ourId, [&outcome](const HotKeyPlatform::Outcome& told) { outcome = told; });
    // The user takes longer in the desktop's dialog than the application waits.
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.portal->lastBind().isEmpty(), arrivalTimeoutMilliseconds);
    // Moves the client's clock past its limit while the portal still holds the answer.
    m_session.clock.advance(test::responseTimeout);

    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyError>(*outcome));
    QCOMPARE(std::get<HotKeyError>(*outcome),
             PortalHotKeyPlatform::refusalOf(PortalFailure::timedOut));
    // The dialog stays with the user.
    m_session.awaitPortalCaughtUp();
    // An empty list proves something only because the portal has first caught up with everything
    // sent to it.
    QCOMPARE(m_session.portal->closedSessions(), QStringList());

    m_session.portal->releaseResponse(QStringLiteral("BindShortcuts"));
    QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, arrivalTimeoutMilliseconds);
    QVERIFY(std::holds_alternative<HotKeyPlatform::Bound>(changes.constFirst()));
    QCOMPARE(std::get<HotKeyPlatform::Bound>(changes.constFirst()).trigger,
             QStringLiteral("Alt+Space"));
    // The platform has to have kept its handlers and its session through the refusal for this
    // press to get through.
    m_session.portal->activate(m_session.portal->sessions().constLast(), shortcutId);
    QTRY_COMPARE_WITH_TIMEOUT(presses.size(), 1, arrivalTimeoutMilliseconds);
}

void PortalHotKeyPlatformTest::droppedRegistrationClosesSessionUntold()
{
    if (!m_session.startPortal({{"held", QJsonArray{"BindShortcuts"}}})) {
        return;
    }
    const auto platform = makePlatform();
    int outcomes = 0;
    // Held in an optional so that the test can drop it at a chosen moment, before the end of the
    // scope.
    auto registration = std::make_optional(platform->registerHotKey(
        49, optionKey, ourId, [&outcomes](const HotKeyPlatform::Outcome&) { ++outcomes; }));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.portal->sessions().size(), 1, arrivalTimeoutMilliseconds);
    // The bind has reached the portal, which holds its answer back.
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.portal->lastBind().isEmpty(), arrivalTimeoutMilliseconds);

    // Dropped while the answer is still pending. The session has to be closed all the same, and
    // the answer released next must not reach a callback whose owner is gone.
    registration.reset();
    m_session.portal->releaseResponse("BindShortcuts");

    QTRY_COMPARE_WITH_TIMEOUT(m_session.portal->closedSessions(), m_session.portal->sessions(),
                              arrivalTimeoutMilliseconds);
    // A second platform's bind, answered after the first's, proves that answer came and went.
    const auto witness = makePlatform();
    // Set by any outcome, bound or refused, since the witness only has to show that its own answer
    // came through.
    bool witnessTold = false;
    // Other keys, since its session has the same path as the first: its bind is known by them.
    const HotKeyPlatform::Registration witnessRegistration = witness->registerHotKey(
        40, controlKey, ourId,
        [&witnessTold](const HotKeyPlatform::Outcome&) { witnessTold = true; });
    QTRY_COMPARE_WITH_TIMEOUT(m_session.portal->lastBind().value("preferred_trigger"),
                              QStringLiteral("CTRL+k"), arrivalTimeoutMilliseconds);
    // The portal holds back every bind's answer, the witness's too, so it needs a release of its
    // own.
    m_session.portal->releaseResponse("BindShortcuts");
    QTRY_VERIFY_WITH_TIMEOUT(witnessTold, arrivalTimeoutMilliseconds);
    QCOMPARE(outcomes, 0);
}

void PortalHotKeyPlatformTest::droppedHandlerReceivesNoPress()
{
    if (!m_session.startPortal()) {
        return;
    }
    const auto platform = makePlatform();
    int dropped = 0;
    int kept = 0;
    // Two handlers listen to the same platform. The optional lets the test remove the first one
    // early, while the second stays to show that the press did arrive.
    auto droppedHandler = std::make_optional(
        platform->installPressHandler([&dropped](const HotKeyPlatform::Press&) { ++dropped; }));
    const HotKeyPlatform::Registration keptHandler =
        platform->installPressHandler([&kept](const HotKeyPlatform::Press&) { ++kept; });
    bool bound = false;
    const HotKeyPlatform::Registration registration = platform->registerHotKey(
        49, optionKey, ourId, [&bound](const HotKeyPlatform::Outcome& told) {
            bound = std::holds_alternative<HotKeyPlatform::Bound>(told);
        });
    QTRY_VERIFY_WITH_TIMEOUT(bound, arrivalTimeoutMilliseconds);

    // Dropped after the bind and before the press, so the handler was active for a while and only
    // its removal can keep the press from it.
    droppedHandler.reset();
    m_session.portal->activate(m_session.portal->sessions().constLast(), shortcutId);

    QTRY_COMPARE_WITH_TIMEOUT(kept, 1, arrivalTimeoutMilliseconds);
    // Checked after the kept handler has heard the press; without that, a zero could just mean
    // that the press was still on its way.
    QCOMPARE(dropped, 0);
}

// Runs on a QCoreApplication, without a display, just like the client's own test.
QTEST_GUILESS_MAIN(PortalHotKeyPlatformTest)
#include "tst_PortalHotKeyPlatform.moc"
