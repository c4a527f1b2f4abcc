/*
 * Turns the argument lists and result maps of portal messages into typed values, or into a refusal
 * that carries a reason for the log. A decoder that takes an argument list first compares its
 * signature with what it accepts and only then reads by index, so that check is also what keeps
 * the indexes in range. Containers may come as a QDBusArgument or as finished Qt types, and
 * readVardict and readPortalShortcuts take either. Nothing read from one message is kept for the
 * next.
 */
#include "platform/wayland/PortalMessages.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QRegularExpression>
#include <algorithm>

namespace vellumora::wayland {

namespace {

PortalRefusal invalid(QString reason)
{
    return {PortalFailure::invalidReply, std::move(reason)};
}

PortalRefusal ofType(const QString& what, const QVariantList& arguments)
{
    return invalid(QStringLiteral("%1 has the D-Bus type %2").arg(what, signatureOf(arguments)));
}

// The index must be in range and the argument an object path, which callers establish by checking
// the signature first. For another type, value() would give an empty path and no error.
QString pathAt(const QVariantList& arguments, qsizetype index)
{
    return arguments.at(index).value<QDBusObjectPath>().path();
}

} // namespace

// Joins the signatures of the arguments in order: a uint followed by a QDBusArgument that holds
// a{sv} gives "u" + "a{sv}" = "ua{sv}". An empty list gives an empty string, which no decoder here
// accepts.
QString signatureOf(const QVariantList& arguments)
{
    // typeToSignature knows a QList<PortalShortcut> only once it is registered; before that the
    // list would show as "?" and decodeShortcutsChanged would refuse it.
    registerPortalShortcutTypes();
    QString signature;
    for (const QVariant& argument : arguments) {
        // Every container that is not read yet has this one C++ type, so its signature has to come
        // from the content.
        if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
            signature += argument.value<QDBusArgument>().currentSignature();
        } else if (const char* type = QDBusMetaType::typeToSignature(argument.metaType())) {
            signature += QLatin1String(type);
        } else {
            signature += QLatin1Char('?');
        }
    }
    return signature;
}

std::optional<QVariantMap> readVardict(const QVariant& value)
{
    // The exact type is compared because toMap() gives an empty map for a value it cannot convert,
    // which would look like a vardict without entries.
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        return value.toMap();
    }
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = value.value<QDBusArgument>();
    // The cast reports no mismatch to its caller, so the content's type has to be known before it.
    if (argument.currentSignature() != QLatin1String("a{sv}")) {
        return std::nullopt;
    }
    return qdbus_cast<QVariantMap>(argument);
}

PortalDecoded<QString> decodeRequestHandle(const QVariantList& arguments)
{
    if (signatureOf(arguments) != QLatin1String("o")) {
        return ofType(QStringLiteral("the reply in place of a request"), arguments);
    }
    return pathAt(arguments, 0);
}

PortalDecoded<QVariantMap> decodeResponse(const QVariantList& arguments)
{
    if (signatureOf(arguments) != QLatin1String("ua{sv}")) {
        return ofType(QStringLiteral("the Response"), arguments);
    }
    const uint response = arguments.at(0).toUInt();
    // Code 0 alone yields a map. Code 2 becomes refused with "the Response has the code 2", and an
    // unknown code such as 7 takes the same way.
    switch (response) {
    case 0: return readVardict(arguments.at(1)).value_or(QVariantMap());
    case 1: return PortalRefusal{PortalFailure::cancelled, QStringLiteral("the user cancelled")};
    default:
        return PortalRefusal{PortalFailure::refused,
                             QStringLiteral("the Response has the code %1").arg(response)};
    }
}

PortalDecoded<QString> decodeSessionHandle(const QVariantMap& results)
{
    // A missing key gives an invalid QVariant, which matches neither type below and so ends in the
    // refusal.
    const QVariant value = results.value(QStringLiteral("session_handle"));
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    // Checked here, since QtDBus would send an invalid path as an empty one.
    static const QRegularExpression objectPath(
        QStringLiteral("^/([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)?$"));
    // "/" and "/org/a_1" match; an empty string, "org/a", "/org/" and "/a-b" do not.
    if (value.metaType() == QMetaType::fromType<QString>() &&
        objectPath.match(value.toString()).hasMatch()) {
        return value.toString();
    }
    return invalid(QStringLiteral("the session was created without a readable session_handle"));
}

PortalDecoded<BoundShortcut> decodeBindResults(const QVariantMap& results,
                                               const QString& shortcutId)
{
    const auto found = results.constFind(QStringLiteral("shortcuts"));
    // A missing or unreadable list is no refusal: the shortcut counts as bound, with the reason
    // its trigger is unknown.
    if (found == results.constEnd()) {
        return BoundShortcut{std::nullopt, QStringLiteral("the answer does not say to what")};
    }
    const std::optional<QList<PortalShortcut>> shortcuts = readPortalShortcuts(*found);
    if (!shortcuts) {
        return BoundShortcut{std::nullopt,
                             QStringLiteral("the list of bound shortcuts cannot be read")};
    }
    std::optional<QString> description = triggerDescriptionIn(*shortcuts, shortcutId);
    // This tests for presence, not for text: an entry with an empty description still counts as
    // bound.
    if (!description) {
        return PortalRefusal{PortalFailure::refused,
                             QStringLiteral("the desktop bound no trigger to the shortcut")};
    }
    return BoundShortcut{std::move(description), {}};
}

std::optional<bool> decodeKdeActionHasKeys(const QVariantList& arguments, const QString& actionId)
{
    // Also ensures that there is exactly one argument, so constFirst() has something to return.
    if (signatureOf(arguments) != QLatin1String("a(ssssssaiai)")) {
        return std::nullopt;
    }
    // Must be const: on a non-const QDBusArgument, beginArray() and beginStructure() resolve to
    // the overloads that write.
    const QDBusArgument infos = arguments.constFirst().value<QDBusArgument>();
    std::optional<bool> hasKeys;
    infos.beginArray();
    while (!infos.atEnd()) {
        QString id;
        QString ignored;
        QList<int> keys;
        QList<int> defaultKeys;
        infos.beginStructure();
        infos >> id;
        // The id is the first of six strings. The other five must be read too, as the argument is
        // a stream and the key lists come after them.
        for (int name = 0; name < 5; ++name) {
            infos >> ignored;
        }
        infos >> keys >> defaultKeys;
        infos.endStructure();
        // The loop runs on after a match, so the last entry with this id decides. Keys {} and {0}
        // give false, {0, 65} gives true; without a match the result stays empty.
        if (id == actionId) {
            // An empty key sequence stands for "none".
            hasKeys = std::ranges::any_of(keys, [](int key) { return key != 0; });
        }
    }
    infos.endArray();
    return hasKeys;
}

PortalDecoded<PortalActivation> decodeActivated(const QVariantList& arguments)
{
    const QString signature = signatureOf(arguments);
    if (signature != QLatin1String("osta{sv}") && signature != QLatin1String("ost")) {
        return ofType(QStringLiteral("Activated"), arguments);
    }
    PortalActivation activation{pathAt(arguments, 0), arguments.at(1).toString(), {}, {}};
    // "ost" carries three arguments, so index 3 exists only in the longer form.
    const QVariantMap options =
        arguments.size() > 3 ? readVardict(arguments.at(3)).value_or(QVariantMap()) : QVariantMap();
    const auto token = options.constFind(QStringLiteral("activation_token"));
    if (token == options.constEnd()) {
        return activation;
    }
    // A token of another type does not refuse the activation: it is returned with an empty token
    // and the reason.
    if (token->metaType() == QMetaType::fromType<QString>()) {
        activation.activationToken = token->toString();
    } else {
        activation.tokenIgnoredBecause = QStringLiteral("the activation token is not a string");
    }
    return activation;
}

PortalDecoded<PortalShortcutsChange> decodeShortcutsChanged(const QVariantList& arguments)
{
    if (signatureOf(arguments) != QLatin1String("oa(sa{sv})")) {
        return ofType(QStringLiteral("ShortcutsChanged"), arguments);
    }
    std::optional<QList<PortalShortcut>> shortcuts = readPortalShortcuts(arguments.at(1));
    if (!shortcuts) {
        return invalid(QStringLiteral("the changed shortcuts cannot be read"));
    }
    return PortalShortcutsChange{pathAt(arguments, 0), std::move(*shortcuts)};
}

std::optional<QString> triggerDescriptionIn(const QList<PortalShortcut>& shortcuts,
                                            const QString& shortcutId)
{
    // With duplicate ids the first entry counts.
    const auto ours = std::ranges::find(shortcuts, shortcutId, &PortalShortcut::id);
    if (ours == shortcuts.end()) {
        return std::nullopt;
    }
    // A missing description, or one that is not a string, becomes an empty text, which keeps
    // "nothing" for a shortcut that is not in the list.
    return stringProperty(ours->properties, QStringLiteral("trigger_description"))
        .value_or(QString());
}

} // namespace vellumora::wayland
