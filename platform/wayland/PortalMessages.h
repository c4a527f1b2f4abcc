#pragma once

#include "platform/wayland/PortalFailure.h"
#include "platform/wayland/PortalShortcuts.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <variant>

namespace vellumora::wayland {

// What the desktop portal sends, read into values. Each decoder takes the arguments as QtDBus
// hands them over (basic types as themselves, containers as QDBusArgument) or already read into
// Qt's own types (a QVariantMap for a{sv}, a QList<PortalShortcut> for a(sa{sv})), and checks
// their D-Bus types as strictly as the message's signature would. A message that cannot be used
// becomes a PortalRefusal, never a crash or a guess.

// Why a message of the portal cannot be used: the failure it stands for and, for the log, the
// program's own words for what was wrong ("the Response has the D-Bus type s").
struct PortalRefusal {
    PortalFailure failure;
    QString reason;

    friend bool operator==(const PortalRefusal&, const PortalRefusal&) = default;
};

template <typename Value>
using PortalDecoded = std::variant<Value, PortalRefusal>;

// The D-Bus signature of `arguments` ("ua{sv}"), as the message that carried them had it; a
// value of a type without one shows as "?".
[[nodiscard]] QString signatureOf(const QVariantList& arguments);

// The a{sv} in `value`, or nothing when it holds another type.
[[nodiscard]] std::optional<QVariantMap> readVardict(const QVariant& value);

// The path of the Request object in the reply to a portal method (D-Bus type o).
[[nodiscard]] PortalDecoded<QString> decodeRequestHandle(const QVariantList& arguments);

// The results of a Request's Response signal (ua{sv}): response 0 gives its results, 1 is the
// user's cancel, and 2 or any other code the portal's refusal.
[[nodiscard]] PortalDecoded<QVariantMap> decodeResponse(const QVariantList& arguments);

// The session's path in the results of CreateSession: a string (its documented type) or, in
// some implementations, an object path; either must be a valid object path.
[[nodiscard]] PortalDecoded<QString> decodeSessionHandle(const QVariantMap& results);

// What the results of BindShortcuts say about the shortcut `shortcutId`.
struct BoundShortcut {
    // The desktop's words for its trigger (empty when it gave none), or nothing when the results
    // do not say: no list, or one that cannot be read. The shortcut is bound either way.
    std::optional<QString> triggerDescription;
    // Why the words are not known, for the log; empty when they are.
    QString unknownBecause;

    friend bool operator==(const BoundShortcut&, const BoundShortcut&) = default;
};
// A list that leaves the shortcut out is the desktop's refusal.
[[nodiscard]] PortalDecoded<BoundShortcut> decodeBindResults(const QVariantMap& results,
                                                             const QString& shortcutId);

// Whether KDE's kglobalaccel gives the action `actionId` any keys, read from the answer of its
// component's allShortcutInfos (a(ssssssaiai): the action's id, names, component, context, keys
// and default keys). Nothing when the answer cannot be read or does not list the action.
[[nodiscard]] std::optional<bool> decodeKdeActionHasKeys(const QVariantList& arguments,
                                                         const QString& actionId);

// An Activated signal (osta{sv}, or ost from a portal that sends no options).
struct PortalActivation {
    QString sessionPath;
    QString shortcutId;
    // Empty when the portal passed none.
    QString activationToken;
    // Why a token that was passed cannot be used, for the log; empty otherwise.
    QString tokenIgnoredBecause;

    friend bool operator==(const PortalActivation&, const PortalActivation&) = default;
};
[[nodiscard]] PortalDecoded<PortalActivation> decodeActivated(const QVariantList& arguments);

// A ShortcutsChanged signal (oa(sa{sv})): the session's shortcuts with their new triggers.
struct PortalShortcutsChange {
    QString sessionPath;
    QList<PortalShortcut> shortcuts;
};
[[nodiscard]] PortalDecoded<PortalShortcutsChange>
decodeShortcutsChanged(const QVariantList& arguments);

// The desktop's words for the trigger of `shortcutId` in `shortcuts`: empty when it gives none,
// nothing when the list leaves the shortcut out.
[[nodiscard]] std::optional<QString> triggerDescriptionIn(const QList<PortalShortcut>& shortcuts,
                                                          const QString& shortcutId);

} // namespace vellumora::wayland
