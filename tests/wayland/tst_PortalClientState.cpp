/*
 * Checks wayland::transition as a function from values to values: a state, an event and a context
 * go in, and a new state with an ordered list of effects comes out. Each row of the table holds
 * one such step and what is expected of it, with no bus, portal or window involved. The helpers
 * build a typical state for a phase and then alter single fields, so a row shows mainly what
 * differs from the usual case. Rows do not build on each other, though many start in the state
 * that another row ends in.
 */
#include "platform/wayland/PortalClientState.h"

#include <QTest>

using namespace vellumora;
using wayland::PortalClientContext;
using wayland::PortalClientEffect;
using wayland::PortalClientEvent;
using wayland::PortalClientState;
using wayland::PortalFailure;
using Phase = wayland::PortalClientPhase;
using Kind = PortalClientEffect::Kind;
namespace event = wayland::portal_event;

namespace vellumora::wayland {

// Names in place of numbers when a row fails.
char* toString(const PortalClientEffect& effect)
{
    // The kind's numeric value is the index, so the names must stand in the order of Kind's
    // enumerators, with one entry for each. A new kind needs its name at the same position.
    static const char* const names[] = {
        "abandonRequests", "closeSession",     "forgetSession",       "enter",
        "describeTrigger", "reportNoBusLater", "registerApplication", "createSession",
        "bindShortcuts",   "reportBound",      "reportUnavailable"};
    // Gives "describeTrigger(Alt+Space)" for an effect with text and "enter()" for one without.
    // Both places are filled in a single call, so a percent sign in the text is not taken for
    // another placeholder.
    const QString text = QStringLiteral("%1(%2)").arg(
        QLatin1String(names[static_cast<int>(effect.kind)]), effect.text);
    // Qt Test releases the returned string with delete[], which matches qstrdup. The copy is also
    // needed because the UTF-8 byte array is gone at the end of this statement.
    return qstrdup(text.toUtf8().constData());
}

} // namespace vellumora::wayland

namespace {

// Must differ from the default binding, or the rebind row could not tell whether the event's
// binding replaced the old one.
const HotKeyBinding other{40, controlKey};

PortalClientEffect effect(Kind kind, const QString& text = {})
{
    return {kind, text};
}

// A client that asked for the default binding, registered with the portal on the bus, with a
// request open while binding and once bound.
PortalClientState at(Phase phase, std::optional<PortalFailure> failure = std::nullopt)
{
    PortalClientState state;
    state.phase = phase;
    state.failure = failure;
    state.binding = HotKeyBinding::defaultBinding;
    state.registered = true;
    // Rows that depart from this say so with withRequestOpen: no request is open while the
    // registry is being asked, and one stays open after a request has timed out.
    state.requestOpen = phase == Phase::binding || phase == Phase::bound;
    return state;
}

// Like the two helpers below, takes a copy and returns it changed, so calls can be nested, as in
// withRequestOpen(unregistered(at(Phase::binding)), false).
PortalClientState unregistered(PortalClientState state)
{
    state.registered = false;
    return state;
}

PortalClientState withRequestOpen(PortalClientState state, bool open)
{
    state.requestOpen = open;
    return state;
}

// at() fills in the default binding even for the idle phase, so rows for a client that wants no
// shortcut clear it here with std::nullopt.
PortalClientState withBinding(PortalClientState state, std::optional<HotKeyBinding> binding)
{
    state.binding = binding;
    return state;
}

// What every start does before its first call: the old session goes, and its words with it.
QList<PortalClientEffect> startThen(Kind call)
{
    // Lists are compared in order, so this also fixes the sequence: the old session is closed and
    // the new phase entered before the call goes out.
    return {effect(Kind::abandonRequests), effect(Kind::closeSession), effect(Kind::enter),
            effect(Kind::describeTrigger), effect(call)};
}

// What every failure does, after which no request is open.
QList<PortalClientEffect> failing(Kind session = Kind::closeSession)
{
    // The rows pass forgetSession where the failure is noService, as there is no one left to close
    // the session with. A request that merely times out does not follow this list.
    return {effect(Kind::abandonRequests), effect(session), effect(Kind::enter),
            effect(Kind::describeTrigger), effect(Kind::reportUnavailable)};
}

// An event that leaves the phase alone still yields one enter, not an empty list; the registered
// flag may change all the same.
const QList<PortalClientEffect> stays{effect(Kind::enter)};

} // namespace

// The portal client's decisions, one event at a time.
class PortalClientStateTest : public QObject {
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
};

// The column names and types must match the QFETCH lines in moves(), which runs once for each row
// added here.
void PortalClientStateTest::moves_data()
{
    QTest::addColumn<PortalClientState>("before");
    QTest::addColumn<PortalClientEvent>("event");
    QTest::addColumn<PortalClientContext>("context");
    QTest::addColumn<PortalClientState>("after");
    QTest::addColumn<QList<PortalClientEffect>>("effects");

    // With the default context a bind goes to the registry first. The contexts written out below
    // take away the bus with the first value or the application id with the second.
    const PortalClientContext usual;
    const PortalClientState idle = withBinding(unregistered(at(Phase::idle)), std::nullopt);
    const PortalClientEvent bind = event::Bind{HotKeyBinding::defaultBinding};

    // Binding and unbinding.
    QTest::newRow("bind registers first")
        << idle << bind << usual << withRequestOpen(unregistered(at(Phase::binding)), false)
        << startThen(Kind::registerApplication);
    QTest::newRow("bind once registered asks for a session")
        << withBinding(at(Phase::idle), std::nullopt) << bind << usual << at(Phase::binding)
        << startThen(Kind::createSession);
    // The session is asked for at once, so a request is open while registered stays false.
    QTest::newRow("bind without an application id skips the registry")
        << idle << bind << PortalClientContext{true, false} << unregistered(at(Phase::binding))
        << startThen(Kind::createSession);
    // The bind itself does not fail: the client enters binding, and becomes unavailable only when
    // NoBusReported arrives, as in the row "no bus reported".
    QTest::newRow("bind without a bus") << idle << bind << PortalClientContext{false, true}
                                        << withRequestOpen(unregistered(at(Phase::binding)), false)
                                        << startThen(Kind::reportNoBusLater);
    QTest::newRow("rebind starts over")
        << at(Phase::bound) << PortalClientEvent(event::Bind{other}) << usual
        << withBinding(at(Phase::binding), other) << startThen(Kind::createSession);
    QTest::newRow("bind after a refusal")
        << at(Phase::unavailable, PortalFailure::refused) << bind << usual << at(Phase::binding)
        << startThen(Kind::createSession);
    // The same steps as a start, without the call at the end. The registration outlasts the
    // unbind, so a later bind can go straight to createSession.
    QTest::newRow("unbind") << at(Phase::bound) << PortalClientEvent(event::Unbind{}) << usual
                            << withBinding(at(Phase::idle), std::nullopt)
                            << QList{effect(Kind::abandonRequests), effect(Kind::closeSession),
                                     effect(Kind::enter), effect(Kind::describeTrigger)};
    QTest::newRow("no bus reported")
        << withRequestOpen(at(Phase::binding), false) << PortalClientEvent(event::NoBusReported{})
        << PortalClientContext{false, true} << at(Phase::unavailable, PortalFailure::noService)
        << failing(Kind::forgetSession);

    // The registry's answer.
    const PortalClientState registering = withRequestOpen(unregistered(at(Phase::binding)), false);
    QTest::newRow("registered") << registering << PortalClientEvent(event::Registered{}) << usual
                                << at(Phase::binding)
                                << QList{effect(Kind::enter), effect(Kind::createSession)};
    // A missing or refusing registry does not stop the bind. The registered flag then means that
    // this step is done with, not that it succeeded.
    QTest::newRow("portal without registry")
        << registering << PortalClientEvent(event::Registered{PortalFailure::noInterface}) << usual
        << at(Phase::binding) << QList{effect(Kind::enter), effect(Kind::createSession)};
    QTest::newRow("registry refuses")
        << registering << PortalClientEvent(event::Registered{PortalFailure::refused}) << usual
        << at(Phase::binding) << QList{effect(Kind::enter), effect(Kind::createSession)};
    // Here registered stays false, so the next start asks the registry again.
    QTest::newRow("registry gone")
        << registering << PortalClientEvent(event::Registered{PortalFailure::noService}) << usual
        << unregistered(at(Phase::unavailable, PortalFailure::noService))
        << failing(Kind::forgetSession);
    QTest::newRow("registry does not answer")
        << registering << PortalClientEvent(event::Registered{PortalFailure::timedOut}) << usual
        << unregistered(at(Phase::unavailable, PortalFailure::timedOut)) << failing();

    // The requests' answers.
    QTest::newRow("session created")
        << at(Phase::binding) << PortalClientEvent(event::SessionCreated{}) << usual
        << at(Phase::binding) << QList{effect(Kind::enter), effect(Kind::bindShortcuts)};
    // The words come before the phase changes: they are part of the bind, not a change of it.
    QTest::newRow("bound with words")
        << at(Phase::binding)
        << PortalClientEvent(event::ShortcutBound{QStringLiteral("Alt+Space")}) << usual
        << withRequestOpen(at(Phase::bound), true)
        << QList{effect(Kind::describeTrigger, QStringLiteral("Alt+Space")), effect(Kind::enter),
                 effect(Kind::reportBound)};
    QTest::newRow("bound without words")
        << at(Phase::binding) << PortalClientEvent(event::ShortcutBound{}) << usual
        << at(Phase::bound) << QList{effect(Kind::enter), effect(Kind::reportBound)};
    // The request left open by the timeout is what this answer belongs to; the failure is cleared
    // and the client ends up bound. The empty words are still passed on, as a describeTrigger
    // without text.
    QTest::newRow("late answer after the wait ran out")
        << withRequestOpen(at(Phase::unavailable, PortalFailure::timedOut), true)
        << PortalClientEvent(event::ShortcutBound{QString()}) << usual << at(Phase::bound)
        << QList{effect(Kind::describeTrigger), effect(Kind::enter), effect(Kind::reportBound)};
    QTest::newRow("cancelled by the user")
        << at(Phase::binding) << PortalClientEvent(event::RequestFailed{PortalFailure::cancelled})
        << usual << at(Phase::unavailable, PortalFailure::cancelled) << failing();
    QTest::newRow("answer that cannot be read")
        << at(Phase::binding)
        << PortalClientEvent(event::RequestFailed{PortalFailure::invalidReply}) << usual
        << at(Phase::unavailable, PortalFailure::invalidReply) << failing();
    // The failed request drops the session but leaves registered true; in the rows below it is the
    // change of owner that clears it.
    QTest::newRow("portal gone during a request")
        << at(Phase::binding) << PortalClientEvent(event::RequestFailed{PortalFailure::noService})
        << usual << at(Phase::unavailable, PortalFailure::noService)
        << failing(Kind::forgetSession);
    // The user may still be in the desktop's dialog: the request and the session stay.
    QTest::newRow("no answer in time")
        << at(Phase::binding) << PortalClientEvent(event::RequestFailed{PortalFailure::timedOut})
        << usual << withRequestOpen(at(Phase::unavailable, PortalFailure::timedOut), true)
        << QList{effect(Kind::enter), effect(Kind::reportUnavailable)};
    // Recorded as refused, a failure that the portal's return does not retry.
    QTest::newRow("session ended by the desktop")
        << at(Phase::bound) << PortalClientEvent(event::SessionClosed{}) << usual
        << at(Phase::unavailable, PortalFailure::refused) << failing();

    // The portal's bus name changing hands.
    const PortalClientEvent left = event::PortalOwnerChanged{true, false};
    // The first value says whether the name had an owner before, the second whether it has one
    // now. Whichever way it changes, registered ends up false, since a registration does not carry
    // over to another owner.
    const PortalClientEvent returned = event::PortalOwnerChanged{false, true};
    const PortalClientEvent replaced = event::PortalOwnerChanged{true, true};
    QTest::newRow("portal leaves while bound")
        << at(Phase::bound) << left << usual
        << unregistered(at(Phase::unavailable, PortalFailure::noService))
        << failing(Kind::forgetSession);
    QTest::newRow("portal leaves while binding")
        << at(Phase::binding) << left << usual
        << unregistered(at(Phase::unavailable, PortalFailure::noService))
        << failing(Kind::forgetSession);
    // An open request still counts as work under way, so the failure turns from timedOut to
    // noService and is reported again. With no request open, as in the next row, the earlier
    // failure is kept.
    QTest::newRow("portal leaves while a late answer is awaited")
        << withRequestOpen(at(Phase::unavailable, PortalFailure::timedOut), true) << left << usual
        << unregistered(at(Phase::unavailable, PortalFailure::noService))
        << failing(Kind::forgetSession);
    QTest::newRow("portal leaves after a failure")
        << at(Phase::unavailable, PortalFailure::refused) << left << usual
        << unregistered(at(Phase::unavailable, PortalFailure::refused)) << stays;
    QTest::newRow("portal leaves while idle")
        << withBinding(at(Phase::idle), std::nullopt) << left << usual << idle << stays;
    // The binding is kept through the failure, so the client can start over by itself, without a
    // new Bind event. A timeout is retried in the same way.
    QTest::newRow("portal returns after leaving")
        << unregistered(at(Phase::unavailable, PortalFailure::noService)) << returned << usual
        << withRequestOpen(unregistered(at(Phase::binding)), false)
        << startThen(Kind::registerApplication);
    QTest::newRow("portal returns after a timeout")
        << at(Phase::unavailable, PortalFailure::timedOut) << returned << usual
        << withRequestOpen(unregistered(at(Phase::binding)), false)
        << startThen(Kind::registerApplication);
    // Leaving and returning in one event: the client goes straight back to binding and reports no
    // failure in between.
    QTest::newRow("portal replaced while bound")
        << at(Phase::bound) << replaced << usual
        << withRequestOpen(unregistered(at(Phase::binding)), false)
        << startThen(Kind::registerApplication);
    QTest::newRow("portal replaced while binding")
        << at(Phase::binding) << replaced << usual
        << withRequestOpen(unregistered(at(Phase::binding)), false)
        << startThen(Kind::registerApplication);
    // Started by our own call, which it then answers.
    QTest::newRow("portal appears while binding")
        << at(Phase::binding) << returned << usual << unregistered(at(Phase::binding)) << stays;
    // A cancellation or refusal is an answer, not an outage, so the client does not ask again by
    // itself. It takes a new Bind, as in the row "bind after a refusal".
    QTest::newRow("portal returns after the user cancelled")
        << at(Phase::unavailable, PortalFailure::cancelled) << returned << usual
        << unregistered(at(Phase::unavailable, PortalFailure::cancelled)) << stays;
    QTest::newRow("portal returns after the desktop refused")
        << at(Phase::unavailable, PortalFailure::refused) << returned << usual
        << unregistered(at(Phase::unavailable, PortalFailure::refused)) << stays;
    QTest::newRow("portal appears without a binding")
        << withBinding(at(Phase::idle), std::nullopt) << returned << usual << idle << stays;
}

void PortalClientStateTest::moves()
{
    QFETCH(PortalClientState, before);
    QFETCH(PortalClientEvent, event);
    QFETCH(PortalClientContext, context);
    QFETCH(PortalClientState, after);
    QFETCH(QList<PortalClientEffect>, effects);

    const wayland::PortalClientTransition next = wayland::transition(before, event, context);

    // A failed QCOMPARE ends the row, so the effects, which tell most about a wrong move, are
    // compared first.
    QCOMPARE(next.effects, effects);
    // Fields are compared one by one so that a failure names the field. A field added to the state
    // needs its own line here, or a wrong value in it goes unnoticed.
    QCOMPARE(next.state.phase, after.phase);
    QCOMPARE(next.state.failure, after.failure);
    QCOMPARE(next.state.binding, after.binding);
    QCOMPARE(next.state.registered, after.registered);
    QCOMPARE(next.state.requestOpen, after.requestOpen);
}

// A guiless main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(PortalClientStateTest)
#include "tst_PortalClientState.moc"
