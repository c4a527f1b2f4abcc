/*
 * Checks by table how the arguments of portal messages become values: a method ending in _data
 * fills the rows, and the method named without that ending runs once for each row. A decoder
 * answers with either a value or a PortalRefusal, and refusalOf() flattens that to one QVariant,
 * so a single comparison covers both outcomes. The value is read only after that comparison has
 * passed and only for rows that expect no refusal. Rows and checks share sessionPath and
 * shortcutId, so a decoder has to hand both back unchanged.
 */
#include "platform/wayland/PortalMessages.h"

#include <QDBusObjectPath>
#include <QTest>
#include <QUrl>

using namespace vellumora;
using wayland::BoundShortcut;
using wayland::PortalActivation;
using wayland::PortalDecoded;
using wayland::PortalFailure;
using wayland::PortalRefusal;
using wayland::PortalShortcut;
using wayland::PortalShortcutsChange;

namespace {

const QString shortcutId = QStringLiteral("toggle-panel");
const QString sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/1_7/vellumora");

// Gives an argument the D-Bus type of an object path. The same text passed as a bare QString is a
// string argument, and several rows differ from an accepted one in just that.
QVariant path(const QString& text)
{
    return QVariant::fromValue(QDBusObjectPath(text));
}

// Holds the shortcuts as one typed list, signature a(sa{sv}). A QVariantList would be av instead,
// which the decoders have to tell apart even when both are empty.
QVariant list(const QList<PortalShortcut>& shortcuts)
{
    return QVariant::fromValue(shortcuts);
}

// Takes the trigger as a QVariant rather than text, so that a row can also put a number where the
// words belong.
PortalShortcut described(const QString& id, const QVariant& triggerDescription)
{
    return {id,
            {{QStringLiteral("description"), QStringLiteral("Show or hide the lookup panel")},
             {QStringLiteral("trigger_description"), triggerDescription}}};
}

// The failure of a refusal; invalid when the message was decoded.
template <typename Value>
QVariant refusalOf(const PortalDecoded<Value>& decoded)
{
    // get_if gives null when the variant holds the value, where std::get would throw.
    const auto* refusal = std::get_if<PortalRefusal>(&decoded);
    if (refusal == nullptr) {
        return {};
    }
    // The program's own words for the log: never empty, so that the log says why.
    if (refusal->reason.isEmpty()) {
        // A string equals neither an invalid QVariant nor a PortalFailure, so the row fails even
        // if the failure itself was the expected one.
        return QStringLiteral("refusal without a reason");
    }
    return QVariant::fromValue(refusal->failure);
}

// Wraps the expected failure just as refusalOf() wraps the actual one, so that both sides of the
// comparison hold a PortalFailure.
QVariant refused(PortalFailure failure)
{
    return QVariant::fromValue(failure);
}

} // namespace

// The portal's messages read into values, from the forms QtDBus hands over once it has read a
// message. A QDBusArgument cannot be built for reading without a bus (one written in a test is
// write-only), so the rows give containers already read into Qt's types; the QDBusArgument forms
// of the same messages go through the fake portal in the tests of the client.
class PortalMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void namesSignature_data();
    void namesSignature();
    void decodesRequestHandle_data();
    void decodesRequestHandle();
    void decodesResponse_data();
    void decodesResponse();
    void decodesSessionHandle_data();
    void decodesSessionHandle();
    void decodesBindResults_data();
    void decodesBindResults();
    void decodesActivated_data();
    void decodesActivated();
    void decodesShortcutsChanged_data();
    void decodesShortcutsChanged();
};

void PortalMessagesTest::initTestCase()
{
    // Qt Test runs initTestCase() before the first table is filled. QtDBus has a signature for a
    // custom type only once that type is registered, and the row "shortcut list" expects one.
    wayland::registerPortalShortcutTypes();
}

void PortalMessagesTest::namesSignature_data()
{
    // QFETCH finds a column by this name and expects this type, so a change to either has to be
    // made in the test method as well.
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("signature");

    // The signatures of the arguments are joined without a separator: 0U gives u and the map gives
    // a{sv}. A plain 0 would give i, as the row with 42 shows.
    QTest::newRow("Response") << QVariantList{0U, QVariantMap()} << "ua{sv}";
    QTest::newRow("Activated") << QVariantList{path(sessionPath), shortcutId, quint64{1},
                                               QVariantMap()}
                               << "osta{sv}";
    QTest::newRow("shortcut list") << QVariantList{list({})} << "a(sa{sv})";
    QTest::newRow("list of variants") << QVariantList{QVariantList()} << "av";
    QTest::newRow("signed number") << QVariantList{42} << "i";
    // One argument without a D-Bus type still yields a mark of its own, so the text differs from
    // the empty one for no arguments.
    QTest::newRow("type without a D-Bus type") << QVariantList{QUrl()} << "?";
    QTest::newRow("nothing") << QVariantList() << "";
}

void PortalMessagesTest::namesSignature()
{
    QFETCH(QVariantList, arguments);
    QFETCH(QString, signature);

    QCOMPARE(wayland::signatureOf(arguments), signature);
}

void PortalMessagesTest::decodesRequestHandle_data()
{
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("requestPath");
    QTest::addColumn<QVariant>("refusal");

    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/1_7/t");
    QTest::newRow("object path") << QVariantList{path(request)} << request << QVariant();
    // The text is the one accepted in the row above; the argument's type alone makes the reply
    // invalid.
    QTest::newRow("path as text") << QVariantList{request} << QString()
                                  << refused(PortalFailure::invalidReply);
    QTest::newRow("two paths") << QVariantList{path(request), path(request)} << QString()
                               << refused(PortalFailure::invalidReply);
    QTest::newRow("nothing") << QVariantList() << QString() << refused(PortalFailure::invalidReply);
}

void PortalMessagesTest::decodesRequestHandle()
{
    QFETCH(QVariantList, arguments);
    QFETCH(QString, requestPath);
    QFETCH(QVariant, refusal);

    const PortalDecoded<QString> decoded = wayland::decodeRequestHandle(arguments);

    QCOMPARE(refusalOf(decoded), refusal);
    // A failed QCOMPARE leaves the method, so at this point a row without a refusal is known to
    // have decoded, and std::get cannot throw. For refused rows the requestPath column is only a
    // filler and is not compared.
    if (!refusal.isValid()) {
        QCOMPARE(std::get<QString>(decoded), requestPath);
    }
}

void PortalMessagesTest::decodesResponse_data()
{
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QVariantMap>("results");
    QTest::addColumn<QVariant>("refusal");

    const QVariantMap results{{QStringLiteral("session_handle"), sessionPath}};
    QTest::newRow("success") << QVariantList{0U, results} << results << QVariant();
    QTest::newRow("success without results")
        << QVariantList{0U, QVariantMap()} << QVariantMap() << QVariant();
    // The code decides before the results do: with 1 the answer is a refusal, although the map is
    // the same as in the successful row.
    QTest::newRow("cancelled by the user")
        << QVariantList{1U, results} << QVariantMap() << refused(PortalFailure::cancelled);
    QTest::newRow("ended otherwise")
        << QVariantList{2U, QVariantMap()} << QVariantMap() << refused(PortalFailure::refused);
    // A code of 7 has to end like 2, so that an unforeseen number is not taken for success.
    QTest::newRow("unknown code") << QVariantList{7U, QVariantMap()} << QVariantMap()
                                  << refused(PortalFailure::refused);
    // Zero means success only as an unsigned number. This one is an int, so the message has the
    // signature ia{sv} instead of ua{sv} and is invalid rather than successful.
    QTest::newRow("signed code") << QVariantList{0, results} << QVariantMap()
                                 << refused(PortalFailure::invalidReply);
    QTest::newRow("code as text") << QVariantList{QStringLiteral("0"), results} << QVariantMap()
                                  << refused(PortalFailure::invalidReply);
    QTest::newRow("results of the wrong type")
        << QVariantList{0U, QStringLiteral("results")} << QVariantMap()
        << refused(PortalFailure::invalidReply);
    QTest::newRow("no results") << QVariantList{0U} << QVariantMap()
                                << refused(PortalFailure::invalidReply);
    // The first two arguments would decode on their own; the surplus third one spoils the message.
    QTest::newRow("one argument too many")
        << QVariantList{0U, results, 0U} << QVariantMap() << refused(PortalFailure::invalidReply);
    QTest::newRow("nothing") << QVariantList() << QVariantMap()
                             << refused(PortalFailure::invalidReply);
}

void PortalMessagesTest::decodesResponse()
{
    QFETCH(QVariantList, arguments);
    QFETCH(QVariantMap, results);
    QFETCH(QVariant, refusal);

    const PortalDecoded<QVariantMap> decoded = wayland::decodeResponse(arguments);

    QCOMPARE(refusalOf(decoded), refusal);
    if (!refusal.isValid()) {
        QCOMPARE(std::get<QVariantMap>(decoded), results);
    }
}

void PortalMessagesTest::decodesSessionHandle_data()
{
    QTest::addColumn<QVariant>("handle"); // invalid: no session_handle in the results
    QTest::addColumn<QString>("session");
    QTest::addColumn<QVariant>("refusal");

    // This is a valid QVariant that holds PortalFailure::invalidReply. A bare QVariant() means no
    // refusal in the last column and no entry in the first.
    const QVariant invalid = refused(PortalFailure::invalidReply);
    // The handle is accepted as text and, in the next row, as an object path; both give the same
    // string.
    QTest::newRow("text, as documented") << QVariant(sessionPath) << sessionPath << QVariant();
    QTest::newRow("object path") << path(sessionPath) << sessionPath << QVariant();
    // The root is the one path that may end in a slash, so a plain check for a trailing slash
    // would wrongly refuse it; compare "/a/" below.
    QTest::newRow("root") << QVariant(QStringLiteral("/")) << "/" << QVariant();
    QTest::newRow("text that is no path") << QVariant(QStringLiteral("session")) << "" << invalid;
    QTest::newRow("empty element") << QVariant(QStringLiteral("/a//b")) << "" << invalid;
    QTest::newRow("trailing slash") << QVariant(QStringLiteral("/a/")) << "" << invalid;
    // Path elements take letters, digits and underscores, so the hyphen makes this text no path.
    QTest::newRow("character outside paths") << QVariant(QStringLiteral("/a-b")) << "" << invalid;
    QTest::newRow("empty text") << QVariant(QString()) << "" << invalid;
    QTest::newRow("number") << QVariant(42) << "" << invalid;
    QTest::newRow("missing") << QVariant() << "" << invalid;
}

void PortalMessagesTest::decodesSessionHandle()
{
    QFETCH(QVariant, handle);
    QFETCH(QString, session);
    QFETCH(QVariant, refusal);
    // The unrelated entry keeps the map from being empty, so the row "missing" tests for the
    // absent key and not for an empty map.
    QVariantMap results{{QStringLiteral("other"), 1}};
    if (handle.isValid()) {
        results.insert(QStringLiteral("session_handle"), handle);
    }

    const PortalDecoded<QString> decoded = wayland::decodeSessionHandle(results);

    QCOMPARE(refusalOf(decoded), refusal);
    if (!refusal.isValid()) {
        QCOMPARE(std::get<QString>(decoded), session);
    }
}

void PortalMessagesTest::decodesBindResults_data()
{
    QTest::addColumn<QVariantMap>("results");
    QTest::addColumn<bool>("described"); // false: the answer does not say what the trigger is
    QTest::addColumn<QString>("triggerDescription");
    QTest::addColumn<QVariant>("refusal");

    const QString key = QStringLiteral("shortcuts");
    const PortalShortcut ours = described(shortcutId, QStringLiteral("Alt+Space"));
    const PortalShortcut other = described(QStringLiteral("other"), QStringLiteral("Ctrl+X"));
    QTest::newRow("described") << QVariantMap{{key, list({ours})}} << true << "Alt+Space"
                               << QVariant();
    // Ours comes second, so a decoder that took the first entry instead of searching by id would
    // answer Ctrl+X.
    QTest::newRow("among others") << QVariantMap{{key, list({other, ours})}} << true << "Alt+Space"
                                  << QVariant();
    // The shortcut is listed but has no properties: its words are known to be empty, which differs
    // from not knowing them. A number in their place, as in the next row, counts the same.
    QTest::newRow("without words")
        << QVariantMap{{key, list({{shortcutId, {}}})}} << true << "" << QVariant();
    QTest::newRow("words that are no text")
        << QVariantMap{{key, list({described(shortcutId, 5)})}} << true << "" << QVariant();
    // Without a readable list the binding still succeeds, but triggerDescription stays unset and
    // unknownBecause has to be filled. The two rows below treat a value of another type the same
    // way.
    QTest::newRow("no list") << QVariantMap() << false << "" << QVariant();
    QTest::newRow("list as text") << QVariantMap{{key, QStringLiteral("Alt+Space")}} << false << ""
                                  << QVariant();
    QTest::newRow("list of variants")
        << QVariantMap{{key, QVariantList{shortcutId}}} << false << "" << QVariant();
    // A readable list that lacks our id is a refusal, unlike an absent or unreadable one: here the
    // portal has answered, and the shortcut is not among those bound.
    QTest::newRow("empty list") << QVariantMap{{key, list({})}} << false << ""
                                << refused(PortalFailure::refused);
    QTest::newRow("list leaves ours out")
        << QVariantMap{{key, list({other})}} << false << "" << refused(PortalFailure::refused);
}

void PortalMessagesTest::decodesBindResults()
{
    QFETCH(QVariantMap, results);
    QFETCH(bool, described);
    QFETCH(QString, triggerDescription);
    QFETCH(QVariant, refusal);

    const PortalDecoded<BoundShortcut> decoded = wayland::decodeBindResults(results, shortcutId);

    QCOMPARE(refusalOf(decoded), refusal);
    if (refusal.isValid()) {
        return;
    }
    const auto& bound = std::get<BoundShortcut>(decoded);
    // Checked apart from the text because value_or() gives an empty string both for unset and for
    // empty words. The rows "without words" and "no list" differ only in this and in
    // unknownBecause.
    QCOMPARE(bound.triggerDescription.has_value(), described);
    QCOMPARE(bound.triggerDescription.value_or(QString()), triggerDescription);
    // Why the words are unknown goes to the log.
    QCOMPARE(bound.unknownBecause.isEmpty(), described);
}

void PortalMessagesTest::decodesActivated_data()
{
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("activationToken");
    QTest::addColumn<bool>("tokenIgnored");
    QTest::addColumn<QVariant>("refusal");

    const QVariant session = path(sessionPath);
    const QVariant time = QVariant::fromValue(quint64{7});
    const QString token = QStringLiteral("activation_token");
    const QVariant invalid = refused(PortalFailure::invalidReply);
    QTest::newRow("token") << QVariantList{session, shortcutId, time,
                                           QVariantMap{{token, QStringLiteral("t-1")}}}
                           << "t-1" << false << QVariant();
    // The options may be left out, so three arguments pass as well as four; two or five do not.
    QTest::newRow("no options") << QVariantList{session, shortcutId, time} << "" << false
                                << QVariant();
    QTest::newRow("options without token")
        << QVariantList{session, shortcutId, time, QVariantMap{{QStringLiteral("x"), 1}}} << ""
        << false << QVariant();
    // A token of the wrong type does not cost the user the activation: the message decodes with an
    // empty token, and tokenIgnoredBecause says why.
    QTest::newRow("token that is no text")
        << QVariantList{session, shortcutId, time, QVariantMap{{token, 42}}} << "" << true
        << QVariant();
    QTest::newRow("session as text")
        << QVariantList{sessionPath, shortcutId, time, QVariantMap()} << "" << false << invalid;
    QTest::newRow("shortcut id as path")
        << QVariantList{session, path(QStringLiteral("/x")), time} << "" << false << invalid;
    // 7U is a 32-bit number, signature u, where the message needs the 64-bit t that the variable
    // time holds.
    QTest::newRow("32-bit timestamp")
        << QVariantList{session, shortcutId, 7U, QVariantMap()} << "" << false << invalid;
    QTest::newRow("options of the wrong type")
        << QVariantList{session, shortcutId, time, QStringLiteral("t-1")} << "" << false << invalid;
    QTest::newRow("no timestamp") << QVariantList{session, shortcutId} << "" << false << invalid;
    QTest::newRow("one argument too many")
        << QVariantList{session, shortcutId, time, QVariantMap(), 1U} << "" << false << invalid;
    QTest::newRow("nothing") << QVariantList() << "" << false << invalid;
}

void PortalMessagesTest::decodesActivated()
{
    QFETCH(QVariantList, arguments);
    QFETCH(QString, activationToken);
    QFETCH(bool, tokenIgnored);
    QFETCH(QVariant, refusal);

    const PortalDecoded<PortalActivation> decoded = wayland::decodeActivated(arguments);

    QCOMPARE(refusalOf(decoded), refusal);
    if (refusal.isValid()) {
        return;
    }
    const auto& activation = std::get<PortalActivation>(decoded);
    QCOMPARE(activation.sessionPath, sessionPath);
    QCOMPARE(activation.shortcutId, shortcutId);
    QCOMPARE(activation.activationToken, activationToken);
    // The reason is set only for a token that was present but unusable. In "options without token"
    // the activation token is empty as well, yet nothing was ignored.
    QCOMPARE(!activation.tokenIgnoredBecause.isEmpty(), tokenIgnored);
}

void PortalMessagesTest::decodesShortcutsChanged_data()
{
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QVariant>("triggerDescription"); // invalid: the list leaves ours out
    QTest::addColumn<QVariant>("refusal");

    const QVariant session = path(sessionPath);
    const QVariant invalid = refused(PortalFailure::invalidReply);
    const PortalShortcut other = described(QStringLiteral("other"), QStringLiteral("Ctrl+F10"));
    QTest::newRow("new trigger")
        << QVariantList{session, list({other, described(shortcutId, QStringLiteral("Ctrl+F12"))})}
        << QVariant(QStringLiteral("Ctrl+F12")) << QVariant();
    // Listed without properties, ours has an empty description, hence a valid QVariant with empty
    // text. An invalid one would say that the list does not mention it.
    QTest::newRow("trigger taken away")
        << QVariantList{session, list({{shortcutId, {}}})} << QVariant(QString()) << QVariant();
    // The same list is refused in decodesBindResults_data(). Here it decodes, since a change may
    // concern other shortcuts, and the search for ours comes later.
    QTest::newRow("other shortcut only")
        << QVariantList{session, list({other})} << QVariant() << QVariant();
    QTest::newRow("empty list") << QVariantList{session, list({})} << QVariant() << QVariant();
    // Stricter than for the bind results, where a list of variants leaves the words unknown: here
    // it makes the whole message invalid.
    QTest::newRow("list of variants")
        << QVariantList{session, QVariantList{shortcutId}} << QVariant() << invalid;
    QTest::newRow("session as text")
        << QVariantList{sessionPath, list({other})} << QVariant() << invalid;
    QTest::newRow("no list") << QVariantList{session} << QVariant() << invalid;
}

void PortalMessagesTest::decodesShortcutsChanged()
{
    QFETCH(QVariantList, arguments);
    QFETCH(QVariant, triggerDescription);
    QFETCH(QVariant, refusal);

    const PortalDecoded<PortalShortcutsChange> decoded = wayland::decodeShortcutsChanged(arguments);

    QCOMPARE(refusalOf(decoded), refusal);
    if (refusal.isValid()) {
        return;
    }
    const auto& change = std::get<PortalShortcutsChange>(decoded);
    QCOMPARE(change.sessionPath, sessionPath);
    // The decoder keeps the whole list, so finding ours is a second step, which gives no value
    // when the id is not in it.
    const std::optional<QString> ours = wayland::triggerDescriptionIn(change.shortcuts, shortcutId);
    QCOMPARE(ours.has_value(), triggerDescription.isValid());
    // An invalid QVariant turns into an empty string, which matches value_or() for a missing
    // shortcut; the line above tells that case from empty words.
    QCOMPARE(ours.value_or(QString()), triggerDescription.toString());
}

QTEST_GUILESS_MAIN(PortalMessagesTest)
#include "tst_PortalMessages.moc"
