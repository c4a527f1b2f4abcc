#pragma once

#include "tests/wayland/FakePortal.h"
#include "tests/wayland/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <memory>

namespace vellumora::test {

// What every portal test stands on: a private session bus with one connection for the code
// under test and one for driving the fake portal, and the fake portal once started. Set up in
// a test's init() and torn down in its cleanup().
struct PortalTestBus {
    // Starts the bus and connects both; skips or fails the test when that cannot be done.
    void open(PrivateSessionBus::Access access = PrivateSessionBus::Access::ownUser);
    // Starts the fake portal with `parameters`; false, after a skip, when it cannot run.
    [[nodiscard]] bool startPortal(const QJsonObject& parameters = {});
    // Ends the portal, then the connections, then the bus.
    void close();

    std::unique_ptr<PrivateSessionBus> bus;
    QDBusConnection client{QString()};
    QDBusConnection control{QString()};
    std::unique_ptr<FakePortal> portal;
};

} // namespace vellumora::test
