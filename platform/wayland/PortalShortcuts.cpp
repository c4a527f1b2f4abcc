/*
 * Teaches QtDBus to write and read a shortcut as the structure (sa{sv}), and reads lists and
 * string properties with strict type checks. The two stream operators must keep the same field
 * order, because registration derives the D-Bus signature from what is written.
 */
#include "platform/wayland/PortalShortcuts.h"

#include <QDBusMetaType>

namespace vellumora::wayland {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes()
{
    // The element comes first, since the list's signature is built from that of its element.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

std::optional<QList<PortalShortcut>> readPortalShortcuts(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<PortalShortcut>>()) {
        return value.value<QList<PortalShortcut>>();
    }
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = value.value<QDBusArgument>();
    // Checked before the cast, which would not tell its caller that the content has another type.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return std::nullopt;
    }
    return qdbus_cast<QList<PortalShortcut>>(argument);
}

std::optional<QString> stringProperty(const QVariantMap& properties, const QString& key)
{
    const auto found = properties.constFind(key);
    // The exact type is required because toString() would also turn a number into text.
    if (found == properties.constEnd() || found->metaType() != QMetaType::fromType<QString>()) {
        return std::nullopt;
    }
    return found->toString();
}

} // namespace vellumora::wayland
