#include "tests/wayland/PortalTestBus.h"

#include <QTest>

namespace vellumora::test {

void PortalTestBus::open(PrivateSessionBus::Access access)
{
    bus = std::make_unique<PrivateSessionBus>(access);
    if (!bus->isRunning()) {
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
    client = QDBusConnection(QString());
    control = QDBusConnection(QString());
    bus.reset();
}

} // namespace vellumora::test
