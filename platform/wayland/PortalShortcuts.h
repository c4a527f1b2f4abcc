#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace vellumora::wayland {

// One element of the portal's shortcut lists (D-Bus type (sa{sv})): the application's id for a
// shortcut and its properties ("description", "preferred_trigger" when binding;
// "description", "trigger_description" in the portal's answers).
struct PortalShortcut {
    QString id;
    QVariantMap properties;

    friend bool operator==(const PortalShortcut&, const PortalShortcut&) = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Makes PortalShortcut and lists of it known to QtDBus. Call before sending or reading a list.
void registerPortalShortcutTypes();

// The list in `value` when it holds exactly the D-Bus type a(sa{sv}), as QtDBus hands it over or
// already read into a list; nothing for anything else, so that a portal's malformed answer is
// recognised instead of read as garbage.
[[nodiscard]] std::optional<QList<PortalShortcut>> readPortalShortcuts(const QVariant& value);

// The text a string property holds: a string, or nothing when it is missing or of another type.
[[nodiscard]] std::optional<QString> stringProperty(const QVariantMap& properties,
                                                    const QString& key);

} // namespace vellumora::wayland

Q_DECLARE_METATYPE(vellumora::wayland::PortalShortcut)
