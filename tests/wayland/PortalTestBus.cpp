/*
 * Builds the private bus, its two connections and the fake portal in the order they depend on each
 * other, and takes them down in reverse. Tests call open() before startPortal(), which uses the
 * control connection and the bus's address.
 */
#include "tests/wayland/PortalTestBus.h"

#include "platform/wayland/PortalRequest.h"

#include <QDBusMessage>
#include <QTest>

namespace vellumora::test {

void PortalTestBus::open(PrivateSessionBus::Access access)
{
    bus = std::make_unique<PrivateSessionBus>(access);
    if (!bus->isRunning()) {
        // qSkip() only records the skip and comes back, so the function has to return by itself
        // before it uses the bus.
        QTest::qSkip(qPrintable(bus->failure()), __FILE__, __LINE__);
        return;
    }
    client = bus->connect();
    control = bus->connect();
    if (!client.isConnected() || !control.isConnected()) {
        QTest::qFail("cannot connect to the private session bus", __FILE__, __LINE__);
    }
}

bool PortalTestBus::startPortal(const QJsonObject& parameters)
{
    portal = std::make_unique<FakePortal>(control, bus->address(), parameters);
    if (!portal->isRunning()) {
        QTest::qSkip(qPrintable(portal->failure()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void PortalTestBus::close()
{
    portal.reset();
    // A QDBusConnection is a shared handle; putting an unconnected one in its place gives up this
    // fixture's hold before the bus closes the connection by name.
    client = QDBusConnection(QString());
    control = QDBusConnection(QString());
    bus.reset();
}

wayland::PortalGlobalShortcut::Settings PortalTestBus::settings() const
{
    return {applicationId, shortcutId, QStringLiteral("Show or hide the lookup panel"),
            responseTimeout, clock.sleepOperation()};
}

void PortalTestBus::awaitPortalCaughtUp()
{
    // A peer's messages reach a destination in the order sent, and the portal's connection
    // answers a ping itself once it has dispatched what came before.
    const QDBusMessage reply = client.call(QDBusMessage::createMethodCall(
        QLatin1String(wayland::portalService), QLatin1String(wayland::portalPath),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

} // namespace vellumora::test
