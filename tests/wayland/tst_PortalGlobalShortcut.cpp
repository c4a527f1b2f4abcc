/*
 * Runs the portal client against a fake desktop portal on a private bus and checks what it asks of
 * the portal and what it reports back. A typical test starts the portal with parameters that make
 * it answer, stay silent or misbehave, attaches signal spies, binds, and then compares the spies
 * and the client's state with the portal's own record of sessions, binds and closes. Answers come
 * through the event loop, so results are awaited with the QTRY macros, while the client's time-out
 * runs on a clock that the tests advance by hand. The last test adds a fake kglobalaccel, which
 * can overrule a bind that the portal granted.
 */
#include "platform/wayland/PortalGlobalShortcut.h"
#include "tests/wayland/PortalTestBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace vellumora;
using wayland::PortalFailure;
using wayland::PortalGlobalShortcut;

// One action as KDE's kglobalaccel describes it (a(ssssssaiai) in a component's
// allShortcutInfos).
struct KdeShortcutInfo {
    // On the wire the id fills the first two of the six strings; reading takes it from the first.
    QString id;
    // Keys in force, each a key and its modifiers combined in one int. The test rows use both an
    // empty list and a 0 entry for a shortcut that got no key.
    QList<int> keys;
};
// Makes the type known to Qt's meta-type system, through which the test table stores it and QtDBus
// finds its operators.
Q_DECLARE_METATYPE(KdeShortcutInfo)

QDBusArgument& operator<<(QDBusArgument& argument, const KdeShortcutInfo& info)
{
    // The begin and end calls make the eight fields one D-Bus structure; without them the fields
    // would be written side by side and the list elements would lose their shape.
    argument.beginStructure();
    // Only the id and the keys in force vary between rows. The last list, the default keys, is
    // Alt+Space in every entry, even where the keys in force are {0} or empty, so a client that
    // read the wrong list would see keys where there are none.
    argument << info.id << info.id << QStringLiteral("org_vellumora_Vellumora")
             << QStringLiteral("Vellumora") << QStringLiteral("default")
             << QStringLiteral("Default Context") << info.keys
             << QList<int>{(Qt::ALT | Qt::Key_Space).toCombined()};
    argument.endStructure();
    return argument;
}

// The fake only sends these entries, but qDBusRegisterMetaType needs both operators to register a
// type.
const QDBusArgument& operator>>(const QDBusArgument& argument, KdeShortcutInfo& info)
{
    // D-Bus fields can only be read in order, so the five strings that don't matter are read into
    // one variable, each overwriting the one before.
    QString ignored;
    QList<int> defaultKeys;
    argument.beginStructure();
    // Has to mirror the writing operator: six strings, then the keys in force, then the default
    // keys. With one string too few, the next read would meet a string where it expects a list.
    argument >> info.id >> ignored >> ignored >> ignored >> ignored >> ignored >> info.keys >>
        defaultKeys;
    argument.endStructure();
    return argument;
}

// KDE's kglobalaccel as far as the client asks it: our component's shortcuts and their keys.
class FakeKdeComponent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")

public:
    explicit FakeKdeComponent(QList<KdeShortcutInfo> infos)
        : m_infos(std::move(infos))
    {
    }

public slots:
    // Being a public slot is what puts it on the bus, since the object is registered with
    // ExportAllSlots. The reply's signature comes from the return type, so both the element and
    // its list must be registered with QtDBus before the first call.
    QList<KdeShortcutInfo> allShortcutInfos() const { return m_infos; }

private:
    QList<KdeShortcutInfo> m_infos;
};

namespace {

using test::applicationId;
using test::arrivalTimeoutMilliseconds;
using test::shortcutId;

// Used where a test builds or emits a raw Activated signal itself, with a sender or argument types
// that the portal's activate() would not produce.
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// What arrives before a proper press in the press filter test.
enum class Noise { otherShortcut, otherSession, otherPeer, wrongTypes };

} // namespace

// The portal client against a fake desktop portal (python3-dbusmock) on a private session bus.
class PortalGlobalShortcutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every data row, not just around every function, so
    // no row sees the sessions, binds or bus names of the row before. A slot ending in _data fills
    // the table for the function it is named after.
    void init();
    void cleanup();
    void bindsWithPreferredTrigger_data();
    void bindsWithPreferredTrigger();
    void bindsWithoutRegistry();
    void reportsOnlyPressesOfOwnShortcut_data();
    void reportsOnlyPressesOfOwnShortcut();
    void passesActivationToken_data();
    void passesActivationToken();
    void followsTriggerChanges();
    void rebindClosesOldSessionAndOffersNewTrigger();
    void reportsUnavailability_data();
    void reportsUnavailability();
    void reportsNoServiceWithoutBus();
    void lateAnswerStillBinds();
    void unreadableBoundListStillBinds();
    void bindsAgainWhenPortalReturns_data();
    void bindsAgainWhenPortalReturns();
    void unbindClosesSessionAndEndsPresses();
    void sessionEndedByDesktopMakesItUnavailable();
    void replacedPortalsWordsDoNotLinger();
    void kdeShortcutWithoutKeysIsRefused_data();
    void kdeShortcutWithoutKeysIsRefused();

private:
    // A client bound through the running portal, or null after a failed check.
    [[nodiscard]] std::unique_ptr<PortalGlobalShortcut> boundClient();

    // Reopened for every row. The client under test gets its client connection and settings, while
    // the control connection is the test's own, for playing other bus peers. The portal member is
    // filled by startPortal(), and the clock moves only when a test advances it.
    test::PortalTestBus m_session;
};

void PortalGlobalShortcutTest::init()
{
    // Opens the bus only. Each test starts its own portal, because the parameters differ and some
    // tests need none at all.
    m_session.open();
}

void PortalGlobalShortcutTest::cleanup()
{
    m_session.close();
}

// Needs a portal that was already started. Callers check the result with QVERIFY before using it,
// and attach their own spies afterwards, so the signals of this first bind are not in their
// counts.
std::unique_ptr<PortalGlobalShortcut> PortalGlobalShortcutTest::boundClient()
{
    auto client = std::make_unique<PortalGlobalShortcut>(m_session.client, m_session.settings());
    QSignalSpy bound(client.get(), &PortalGlobalShortcut::bound);
    client->bind(HotKeyBinding::defaultBinding);
    // On failure a QTRY macro runs a bare return, which would not compile in a function that
    // returns a pointer. Inside the lambda it compiles, but ends only the lambda, so the code
    // below has to find out for itself whether the bind succeeded.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds); }();
    // Reached after a failed wait too; the null keeps the caller from testing a client that never
    // got bound.
    if (client->state() != PortalGlobalShortcut::State::bound) {
        return nullptr;
    }
    return client;
}

void PortalGlobalShortcutTest::bindsWithPreferredTrigger_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("preferredTrigger"); // empty: none given
    QTest::addColumn<bool>("bindsSessionList");

    // Key code 49 is expected to become "space" and the Option modifier "ALT", joined by a plus
    // sign. Below, 40 with Control and Shift gives "CTRL+SHIFT+k": modifiers in capitals, Control
    // before Shift, the key last.
    QTest::newRow("default") << 49U << optionKey << "ALT+space" << false;
    QTest::newRow("letter with two modifiers")
        << 40U << (controlKey | shiftKey) << "CTRL+SHIFT+k" << false;
    // No trigger can be spelled for this key, yet the bind has to go through; the portal is just
    // not given a preference.
    QTest::newRow("key without a name") << 10U << optionKey << "" << false;
    QTest::newRow("portal that binds the session's list")
        << 49U << optionKey << "ALT+space" << true;
}

void PortalGlobalShortcutTest::bindsWithPreferredTrigger()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, preferredTrigger);
    QFETCH(bool, bindsSessionList);
    if (!m_session.startPortal({{"trigger_description", "Alt+Space"},
                                {"binds_session_shortcuts", bindsSessionList}})) {
        return;
    }
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    // The spies are attached before bind(), so no signal can slip past them, however soon it is
    // emitted.
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);
    QSignalSpy unavailable(&client, &PortalGlobalShortcut::unavailable);
    QSignalSpy described(&client, &PortalGlobalShortcut::triggerDescriptionChanged);

    client.bind({keyCode, modifiers});

    // bind() only starts the exchange. The portal's answers are handled when the event loop runs,
    // which first happens in the wait below, so the state is still binding here.
    QCOMPARE(client.state(), PortalGlobalShortcut::State::binding);
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(unavailable.count(), 0);
    QCOMPARE(client.state(), PortalGlobalShortcut::State::bound);
    QCOMPARE(client.failure(), std::nullopt);
    QCOMPARE(client.triggerDescription(), QStringLiteral("Alt+Space"));
    // The description changes once, from nothing to the portal's words; a repeated signal for the
    // same text would fail here.
    QCOMPARE(described.count(), 1);
    QCOMPARE(m_session.portal->registeredApplications(), QStringList{applicationId});

    // What the portal received, as opposed to what the client believes it sent.
    const QMap<QString, QString> request = m_session.portal->lastBind();
    QCOMPARE(request.value("session"), m_session.portal->sessions().constLast());
    QCOMPARE(request.value("id"), shortcutId);
    QCOMPARE(request.value("description"), QStringLiteral("Show or hide the lookup panel"));
    QCOMPARE(request.value("preferred_trigger"), preferredTrigger);
    // value() returns an empty string for a missing key as well, so the comparison above can't
    // tell the two apart. For key code 10 the expected trigger is "", and this line demands that
    // the key is left out altogether, not sent empty.
    QCOMPARE(request.contains("preferred_trigger"), !preferredTrigger.isEmpty());
}

void PortalGlobalShortcutTest::bindsWithoutRegistry()
{
    // This portal offers no registry to announce the application to. The client must carry on
    // without it and still send the session, the shortcut and the preferred trigger.
    if (!m_session.startPortal({{"registry", false}})) {
        return;
    }
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);

    client.bind(HotKeyBinding::defaultBinding);

    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(m_session.portal->lastBind().value("preferred_trigger"), QStringLiteral("ALT+space"));
}

void PortalGlobalShortcutTest::reportsOnlyPressesOfOwnShortcut_data()
{
    QTest::addColumn<Noise>("noise");

    QTest::newRow("other shortcut id") << Noise::otherShortcut;
    QTest::newRow("other session") << Noise::otherSession;
    QTest::newRow("another peer posing as the portal") << Noise::otherPeer;
    QTest::newRow("Activated of the wrong type") << Noise::wrongTypes;
}

// Each row sends one signal that is wrong in one respect and then a proper press. Exactly one
// press may come out, and it must be the proper one.
void PortalGlobalShortcutTest::reportsOnlyPressesOfOwnShortcut()
{
    QFETCH(Noise, noise);
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    QSignalSpy pressed(client.get(), &PortalGlobalShortcut::pressed);
    // The client's session is the newest one the portal knows. constLast() needs a non-empty list,
    // which a bound client ensures.
    const QString session = m_session.portal->sessions().constLast();

    switch (noise) {
    case Noise::otherShortcut:
        m_session.portal->activate(session, "another-shortcut", "noise");
        break;
    case Noise::otherSession:
        // The shortcut id is the right one and only the session path is foreign, so the row fails
        // if the client compares ids alone.
        m_session.portal->activate("/org/freedesktop/portal/desktop/session/1_1/other", shortcutId,
                                   "noise");
        break;
    case Noise::otherPeer: {
        // Same object path, interface, member and argument types as a real press, and the client's
        // own session and id. Only the sender differs, since the control connection does not own
        // the portal's name.
        QDBusMessage forged = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         shortcutsInterface, "Activated");
        // The arguments are typed one by one, since they decide the signal's signature: object
        // path, string, unsigned 64-bit time, options map. A plain int for the time would give
        // another signature, and the signal could then be dropped for that instead of its sender.
        forged << QVariant::fromValue(QDBusObjectPath(session)) << shortcutId
               << QVariant::fromValue(quint64{1})
               << QVariantMap{{"activation_token", QStringLiteral("noise")}};
        QVERIFY(m_session.control.send(forged));
        break;
    }
    case Noise::wrongTypes:
        // Sends the session as a string in place of an object path, and neither a time nor
        // options. The values themselves are right, so only a check of the types can reject it.
        m_session.portal->emitSignal(shortcutsInterface, "Activated", "ss", {session, shortcutId});
        break;
    }
    // Sent after the noise, so it arrives after it: once it is here, the noise was dropped.
    m_session.portal->activate(session, shortcutId, "press");

    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, arrivalTimeoutMilliseconds);
    // The wait ends as soon as one press is there, and a press made from the noise would be first
    // in the list. Its token would then not be "press", which is how a wrongly accepted signal
    // shows.
    QCOMPARE(pressed.constFirst().constFirst().toString(), QStringLiteral("press"));
}

void PortalGlobalShortcutTest::passesActivationToken_data()
{
    QTest::addColumn<bool>("withOptions"); // false: a portal that sends no options at all
    QTest::addColumn<QVariant>("token");   // invalid: no token in the options
    QTest::addColumn<QString>("expected");

    QTest::newRow("token") << true << QVariant(QStringLiteral("wayland-token-1"))
                           << "wayland-token-1";
    QTest::newRow("no token") << true << QVariant() << "";
    // QVariant(42).toString() would give "42", so the expected empty string demands that the
    // client checks the token's type and does not merely convert it.
    QTest::newRow("token of the wrong type") << true << QVariant(42) << "";
    QTest::newRow("no options") << false << QVariant() << "";
}

// A press counts whatever its options hold; only the token may be missing. Each row therefore
// waits for one press and compares the token passed with it.
void PortalGlobalShortcutTest::passesActivationToken()
{
    QFETCH(bool, withOptions);
    QFETCH(QVariant, token);
    QFETCH(QString, expected);
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    QSignalSpy pressed(client.get(), &PortalGlobalShortcut::pressed);
    const QString session = m_session.portal->sessions().constLast();

    // Stays empty for an invalid token, but is still sent when withOptions is true: "no token"
    // means an empty map, "no options" means no fourth argument.
    QVariantMap options;
    if (token.isValid()) {
        options.insert("activation_token", token);
    }
    // The object path and the 64-bit time are wrapped explicitly so that they match the "o" and
    // "t" of the signature given below.
    QVariantList arguments{QVariant::fromValue(QDBusObjectPath(session)), shortcutId,
                           QVariant::fromValue(quint64{7})};
    if (withOptions) {
        arguments.append(options);
    }
    // The signature has to describe exactly the arguments in the list: "osta{sv}" for four, "ost"
    // for three.
    m_session.portal->emitSignal(shortcutsInterface, "Activated", withOptions ? "osta{sv}" : "ost",
                                 arguments);

    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(pressed.constFirst().constFirst().toString(), expected);
}

void PortalGlobalShortcutTest::followsTriggerChanges()
{
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    // Attached after the bind, so the change from no description to the first one is not counted.
    QSignalSpy described(client.get(), &PortalGlobalShortcut::triggerDescriptionChanged);
    const QString session = m_session.portal->sessions().constLast();

    // Two foreign changes go out first, one with the wrong session and one with the wrong id, each
    // with its own keys. If the client took either of them, the first recorded description would
    // be Ctrl+F9 or Ctrl+F10 instead of Ctrl+F12.
    m_session.portal->changeTrigger("/org/freedesktop/portal/desktop/session/1_1/other", shortcutId,
                                    "Ctrl+F9");
    m_session.portal->changeTrigger(session, "another-shortcut", "Ctrl+F10");
    m_session.portal->changeTrigger(session, shortcutId, "Ctrl+F12");

    QTRY_COMPARE_WITH_TIMEOUT(described.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(described.constFirst().constFirst().toString(), QStringLiteral("Ctrl+F12"));
    QCOMPARE(client->triggerDescription(), QStringLiteral("Ctrl+F12"));
}

void PortalGlobalShortcutTest::rebindClosesOldSessionAndOffersNewTrigger()
{
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    const QString firstSession = m_session.portal->sessions().constLast();
    // The spies start empty after the first bind, so a count of 1 below belongs to the second.
    QSignalSpy bound(client.get(), &PortalGlobalShortcut::bound);
    QSignalSpy pressed(client.get(), &PortalGlobalShortcut::pressed);

    // Binds again without unbind(): the client itself has to close the session it holds before it
    // asks for the next.
    client->bind({40, controlKey});

    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    // The same handle at every bind, so the desktop keeps one registration; the old session is
    // closed first, since the portal would refuse the handle while it is in use.
    QCOMPARE(m_session.portal->closedSessions(), QStringList{firstSession});
    // The portal lists every session it created, closed ones included, so the same path appears
    // twice: once for each bind.
    QCOMPARE(m_session.portal->sessions(), QStringList({firstSession, firstSession}));
    QCOMPARE(m_session.portal->lastBind().value("session"), firstSession);
    QCOMPARE(m_session.portal->lastBind().value("preferred_trigger"), QStringLiteral("CTRL+k"));
    // The application registers once per portal instance; a second time would be refused.
    QCOMPARE(m_session.portal->registeredApplications(), QStringList{applicationId});

    // Since the path is reused, this addresses the new session. The press proves that closing the
    // old one did not leave the client deaf to that path.
    m_session.portal->activate(firstSession, shortcutId, "new");
    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(pressed.constFirst().constFirst().toString(), QStringLiteral("new"));
}

void PortalGlobalShortcutTest::reportsUnavailability_data()
{
    // The columns give the portal's behaviour, the failure expected from it, and whether the
    // portal should afterwards find all its sessions closed.
    QTest::addColumn<bool>("portalRuns");
    QTest::addColumn<QJsonObject>("parameters");
    // The call left unanswered until the client's wait runs out; empty for none.
    QTest::addColumn<QString>("unansweredCall");
    QTest::addColumn<PortalFailure>("failure");
    QTest::addColumn<bool>("closesSession");

    QTest::newRow("no portal service")
        << false << QJsonObject() << QString() << PortalFailure::noService << false;
    QTest::newRow("no global shortcuts interface")
        << true << QJsonObject{{"global_shortcuts", false}} << QString()
        << PortalFailure::noInterface << false;
    // A session asked for is closed whatever the answer, so that its handle is free again.
    QTest::newRow("session cancelled") << true << QJsonObject{{"create_session_response", 1}}
                                       << QString() << PortalFailure::cancelled << true;
    QTest::newRow("bind cancelled") << true << QJsonObject{{"bind_response", 1}} << QString()
                                    << PortalFailure::cancelled << true;
    QTest::newRow("bind ended otherwise")
        << true << QJsonObject{{"bind_response", 2}} << QString() << PortalFailure::refused << true;
    QTest::newRow("bind leaves the shortcut out")
        << true << QJsonObject{{"bind_none", true}} << QString() << PortalFailure::refused << true;
    // The unanswered call is named twice, once to silence the portal and once to tell the test
    // what to wait for; the two have to agree. No close is expected after a time-out, because an
    // answer may still come and be used, as lateAnswerStillBinds shows.
    QTest::newRow("session never answered")
        << true << QJsonObject{{"silent", QJsonArray{"CreateSession"}}} << "CreateSession"
        << PortalFailure::timedOut << false;
    QTest::newRow("bind never answered")
        << true << QJsonObject{{"silent", QJsonArray{"BindShortcuts"}}} << "BindShortcuts"
        << PortalFailure::timedOut << false;
    QTest::newRow("Response of the wrong type")
        << true << QJsonObject{{"malformed", "response_type"}} << QString()
        << PortalFailure::invalidReply << true;
    QTest::newRow("session handle of the wrong type")
        << true << QJsonObject{{"malformed", "session_handle"}} << QString()
        << PortalFailure::invalidReply << true;
    QTest::newRow("session handle that is no path")
        << true << QJsonObject{{"malformed", "session_handle_text"}} << QString()
        << PortalFailure::invalidReply << true;
    QTest::newRow("no session handle") << true << QJsonObject{{"malformed", "no_session_handle"}}
                                       << QString() << PortalFailure::invalidReply << true;
}

// One body for every way a bind can fail: a single unavailable signal with the right failure, no
// bound signal, no description left, and the session closed or kept as the row says.
void PortalGlobalShortcutTest::reportsUnavailability()
{
    QFETCH(bool, portalRuns);
    QFETCH(QJsonObject, parameters);
    QFETCH(QString, unansweredCall);
    QFETCH(PortalFailure, failure);
    QFETCH(bool, closesSession);
    // Without a portal the parameters are not used: the condition stops at portalRuns, and the
    // client finds nobody owning the portal's name.
    if (portalRuns && !m_session.startPortal(parameters)) {
        return;
    }
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);
    QSignalSpy unavailable(&client, &PortalGlobalShortcut::unavailable);

    client.bind(HotKeyBinding::defaultBinding);
    if (!unansweredCall.isEmpty()) {
        // The clock may be advanced only once the call in question has reached the portal: a
        // created session shows the first call, a recorded bind the second. Advancing sooner could
        // end the wait at an earlier step than the row means to test.
        QTRY_VERIFY_WITH_TIMEOUT(unansweredCall == QLatin1String("CreateSession")
                                     ? !m_session.portal->sessions().isEmpty()
                                     : !m_session.portal->lastBind().isEmpty(),
                                 arrivalTimeoutMilliseconds);
        // Silence alone must not be reported; only the clock moving past the response timeout may
        // end the wait.
        QCOMPARE(unavailable.count(), 0);
        m_session.clock.advance(test::responseTimeout);
    }

    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(unavailable.constFirst().constFirst().value<PortalFailure>(), failure);
    QCOMPARE(client.state(), PortalGlobalShortcut::State::unavailable);
    QCOMPARE(client.failure(), failure);
    QCOMPARE(client.triggerDescription(), QString());
    QCOMPARE(bound.count(), 0);
    // Only a portal that was started has a record to compare. Closing is awaited first, since the
    // failure is reported without waiting for the portal to handle it, and an expected empty list
    // would otherwise prove nothing.
    if (portalRuns) {
        m_session.awaitPortalCaughtUp();
        QCOMPARE(m_session.portal->closedSessions(),
                 closesSession ? m_session.portal->sessions() : QStringList());
    }
}

// A QDBusConnection made from an unknown name is a usable object that is not connected. The client
// has to report this as a missing service through the usual signal, so that callers need no
// separate case for it.
void PortalGlobalShortcutTest::reportsNoServiceWithoutBus()
{
    // As in a session whose bus is unreachable or switched off.
    PortalGlobalShortcut client(QDBusConnection(QStringLiteral("never connected")),
                                m_session.settings());
    QSignalSpy unavailable(&client, &PortalGlobalShortcut::unavailable);

    client.bind(HotKeyBinding::defaultBinding);

    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(client.failure(), PortalFailure::noService);
}

// The portal takes the bind but holds its answer until releaseResponse(). The client therefore
// goes through both outcomes in turn: unavailable when the clock passes its limit, then bound when
// the answer arrives.
void PortalGlobalShortcutTest::lateAnswerStillBinds()
{
    if (!m_session.startPortal({{"held", QJsonArray{"BindShortcuts"}}})) {
        return;
    }
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);
    QSignalSpy unavailable(&client, &PortalGlobalShortcut::unavailable);

    client.bind(HotKeyBinding::defaultBinding);
    // The bind must have reached the portal first, so that the time-out strikes while the user's
    // answer is pending.
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.portal->lastBind().isEmpty(), arrivalTimeoutMilliseconds);
    m_session.clock.advance(test::responseTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(client.failure(), PortalFailure::timedOut);
    // The user confirms the desktop's dialog after the client stopped waiting.
    m_session.portal->releaseResponse("BindShortcuts");

    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(client.state(), PortalGlobalShortcut::State::bound);
    // The late success has to clear the earlier time-out, or the client would be bound and report
    // a failure at once.
    QCOMPARE(client.failure(), std::nullopt);
    QCOMPARE(client.triggerDescription(), QStringLiteral("Alt+Space"));
    // Still the one report from the time-out; the late answer must not add another.
    QCOMPARE(unavailable.count(), 1);
}

// The portal grants the bind, but the list of bound shortcuts in its answer has the wrong type.
// That list only supplies the trigger's description, so losing it costs the description and not
// the shortcut.
void PortalGlobalShortcutTest::unreadableBoundListStillBinds()
{
    if (!m_session.startPortal({{"malformed", "shortcuts_type"}})) {
        return;
    }
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);
    QSignalSpy pressed(&client, &PortalGlobalShortcut::pressed);

    client.bind(HotKeyBinding::defaultBinding);

    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(client.triggerDescription(), QString());
    m_session.portal->activate(m_session.portal->sessions().constLast(), shortcutId);
    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, arrivalTimeoutMilliseconds);
}

void PortalGlobalShortcutTest::bindsAgainWhenPortalReturns_data()
{
    QTest::addColumn<bool>("gap"); // false: the new instance takes the name from the old one

    QTest::newRow("after leaving the bus") << true;
    QTest::newRow("replaced at once") << false;
}

void PortalGlobalShortcutTest::bindsAgainWhenPortalReturns()
{
    // Without a gap the name passes straight from one portal to the next, so the client never sees
    // it unowned and has to notice the change of owner itself.
    QFETCH(bool, gap);
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    QSignalSpy unavailable(client.get(), &PortalGlobalShortcut::unavailable);
    QSignalSpy bound(client.get(), &PortalGlobalShortcut::bound);
    QSignalSpy pressed(client.get(), &PortalGlobalShortcut::pressed);

    // Moving the portal out makes room for the next one that startPortal() creates, and keeps the
    // old one alive to the end of the test. In the row without a gap it is thus still running when
    // its name is taken.
    std::unique_ptr<test::FakePortal> previous = std::move(m_session.portal);
    if (gap) {
        QVERIFY(previous->stop());
        QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, arrivalTimeoutMilliseconds);
        QCOMPARE(unavailable.constFirst().constFirst().value<PortalFailure>(),
                 PortalFailure::noService);
        QCOMPARE(client->state(), PortalGlobalShortcut::State::unavailable);
    }
    if (!m_session.startPortal()) {
        return;
    }

    // Nothing here calls bind() again: the client has to repeat its last binding by itself when a
    // new portal owns the name.
    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(client->state(), PortalGlobalShortcut::State::bound);
    // With a gap the loss was reported once, before the return; replaced at once, the client must
    // not report any loss.
    QCOMPARE(unavailable.count(), gap ? 1 : 0);
    // The new portal keeps its own record, so this shows that the client registered again with the
    // new instance, and just once.
    QCOMPARE(m_session.portal->registeredApplications(), QStringList{applicationId});
    QCOMPARE(m_session.portal->lastBind().value("preferred_trigger"), QStringLiteral("ALT+space"));
    m_session.portal->activate(m_session.portal->sessions().constLast(), shortcutId, "again");
    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, arrivalTimeoutMilliseconds);
}

void PortalGlobalShortcutTest::unbindClosesSessionAndEndsPresses()
{
    if (!m_session.startPortal()) {
        return;
    }
    auto client = boundClient();
    QVERIFY(client);
    QSignalSpy pressed(client.get(), &PortalGlobalShortcut::pressed);
    const QString session = m_session.portal->sessions().constLast();

    client->unbind();

    // Checked without waiting: unbind() takes effect in the client at once, while the portal
    // learns of the closed session later, which is why the next check waits.
    QCOMPARE(client->state(), PortalGlobalShortcut::State::idle);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.portal->closedSessions(), QStringList{session},
                              arrivalTimeoutMilliseconds);
    m_session.portal->activate(session, shortcutId, "after unbind");
    // A second client, bound after the press was sent, sees its own press only after the portal
    // has sent the first one: the unbound client had its chance.
    PortalGlobalShortcut witness(m_session.client, m_session.settings());
    QSignalSpy witnessBound(&witness, &PortalGlobalShortcut::bound);
    witness.bind(HotKeyBinding::defaultBinding);
    QTRY_COMPARE_WITH_TIMEOUT(witnessBound.count(), 1, arrivalTimeoutMilliseconds);
    // Zero means something only after the witness's wait, which ran the event loop long enough for
    // the earlier press to arrive.
    QCOMPARE(pressed.count(), 0);
}

// A session ended by the desktop counts as refused and not as a missing service, since the portal
// itself is still on the bus.
void PortalGlobalShortcutTest::sessionEndedByDesktopMakesItUnavailable()
{
    if (!m_session.startPortal()) {
        return;
    }
    auto client = boundClient();
    QVERIFY(client);
    QSignalSpy unavailable(client.get(), &PortalGlobalShortcut::unavailable);
    const QString session = m_session.portal->sessions().constLast();

    // The end of somebody else's session is none of its business.
    m_session.portal->endSession(session + QStringLiteral("_other"));
    m_session.portal->endSession(session);

    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(unavailable.constFirst().constFirst().value<PortalFailure>(), PortalFailure::refused);
    QCOMPARE(client->state(), PortalGlobalShortcut::State::unavailable);
    QCOMPARE(client->triggerDescription(), QString());
    // Already ended: nothing to close.
    m_session.awaitPortalCaughtUp();
    QCOMPARE(m_session.portal->closedSessions(), QStringList());
}

void PortalGlobalShortcutTest::replacedPortalsWordsDoNotLinger()
{
    if (!m_session.startPortal()) {
        return;
    }
    const auto client = boundClient();
    QVERIFY(client);
    // Makes sure there is an old description to lose; without it the empty one at the end would
    // prove nothing.
    QCOMPARE(client->triggerDescription(), QStringLiteral("Alt+Space"));
    QSignalSpy bound(client.get(), &PortalGlobalShortcut::bound);

    // A new portal takes over and binds without saying to what.
    const std::unique_ptr<test::FakePortal> previous = std::move(m_session.portal);
    if (!m_session.startPortal({{"malformed", "shortcuts_type"}})) {
        return;
    }

    QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, arrivalTimeoutMilliseconds);
    // The new portal's list can't be read, so it offers no words of its own. The client must then
    // show none, and not keep Alt+Space from the portal it replaced.
    QCOMPARE(client->triggerDescription(), QString());
}

// The bind is refused only if kglobalaccel lists our shortcut and gives it no key other than 0.
// One real key is enough, as in {0, Meta+D}, and a shortcut that isn't listed is given the benefit
// of the doubt.
void PortalGlobalShortcutTest::kdeShortcutWithoutKeysIsRefused_data()
{
    QTest::addColumn<QList<KdeShortcutInfo>>("infos"); // of our component in kglobalaccel
    QTest::addColumn<bool>("binds");

    // toCombined() packs key and modifiers into the single int that the D-Bus lists carry.
    const int altSpace = (Qt::ALT | Qt::Key_Space).toCombined();
    QTest::newRow("keys taken by another shortcut")
        << QList<KdeShortcutInfo>{{shortcutId, {0}}} << false;
    QTest::newRow("no keys at all") << QList<KdeShortcutInfo>{{shortcutId, {}}} << false;
    QTest::newRow("keys in force") << QList<KdeShortcutInfo>{{shortcutId, {altSpace}}} << true;
    QTest::newRow("other keys in force")
        << QList<KdeShortcutInfo>{{shortcutId, {0, (Qt::META | Qt::Key_D).toCombined()}}} << true;
    // Another shortcut has lost its keys here; the client must look at the entry with its own id
    // and not at the first one.
    QTest::newRow("shortcut not listed")
        << QList<KdeShortcutInfo>{{QStringLiteral("other"), {0}}} << true;
}

void PortalGlobalShortcutTest::kdeShortcutWithoutKeysIsRefused()
{
    QFETCH(QList<KdeShortcutInfo>, infos);
    QFETCH(bool, binds);
    // KDE's portal names the keys asked for, whether or not kglobalaccel gave them.
    if (!m_session.startPortal({{"trigger_description", "Alt+Space"}})) {
        return;
    }
    // Both registrations are needed before the component answers a call: the first for a single
    // entry, the second for the list that the slot returns.
    qDBusRegisterMetaType<KdeShortcutInfo>();
    qDBusRegisterMetaType<QList<KdeShortcutInfo>>();
    FakeKdeComponent component(infos);
    QVERIFY(m_session.control.registerObject(QStringLiteral("/component/org_vellumora_Vellumora"),
                                             &component, QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is in place and before the client binds, so whoever
    // finds the name also finds the component behind it.
    QVERIFY(m_session.control.registerService(QStringLiteral("org.kde.kglobalaccel")));
    PortalGlobalShortcut client(m_session.client, m_session.settings());
    QSignalSpy bound(&client, &PortalGlobalShortcut::bound);
    QSignalSpy unavailable(&client, &PortalGlobalShortcut::unavailable);

    client.bind(HotKeyBinding::defaultBinding);

    // Waits for either signal, so a wrong outcome fails at the next line at once instead of using
    // up the whole time limit.
    QTRY_COMPARE_WITH_TIMEOUT(bound.count() + unavailable.count(), 1, arrivalTimeoutMilliseconds);
    QCOMPARE(bound.count(), binds ? 1 : 0);
    if (!binds) {
        QCOMPARE(unavailable.constFirst().constFirst().value<PortalFailure>(),
                 PortalFailure::refused);
        // The portal did say Alt+Space, but no such key is in force, so the client must not pass
        // those words on.
        QCOMPARE(client.triggerDescription(), QString());
    }
    // Takes the fake off the bus while the component, a local object, still exists.
    m_session.control.unregisterService(QStringLiteral("org.kde.kglobalaccel"));
    m_session.control.unregisterObject(QStringLiteral("/component/org_vellumora_Vellumora"));
}

// A main function with a QCoreApplication only, so the test needs no display. The moc file is
// included below because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(PortalGlobalShortcutTest)
#include "tst_PortalGlobalShortcut.moc"
