#pragma once

#include "platform/wayland/PortalGlobalShortcut.h"
#include "tests/support/ManualClock.h"
#include "tests/wayland/FakePortal.h"
#include "tests/wayland/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <chrono>
#include <memory>

namespace vellumora::test {

// Bounds a failure (a portal that never answers), not the test's timing.
inline constexpr int arrivalTimeoutMilliseconds = 20000;
// How long the client waits for each portal request, on the fixture's clock.
inline constexpr std::chrono::milliseconds responseTimeout = std::chrono::seconds(20);
inline const QString applicationId = QStringLiteral("org.vellumora.Vellumora");
inline const QString shortcutId = QStringLiteral("toggle-panel");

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
    // The portal client's settings: the application's ids, and requests that time out only when
    // the test advances `clock` by responseTimeout.
    [[nodiscard]] wayland::PortalGlobalShortcut::Settings settings() const;
    // Returns once the portal has handled everything the client connection sent it so far, so
    // that what the portal recorded can be read through `control`.
    void awaitPortalCaughtUp();

    std::unique_ptr<PrivateSessionBus> bus;
    QDBusConnection client{QString()};
    QDBusConnection control{QString()};
    std::unique_ptr<FakePortal> portal;
    ManualClock clock;
};

} // namespace vellumora::test
