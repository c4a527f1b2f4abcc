#pragma once

#include "app/SingleInstanceProtocol.h"
#include "app/SingleInstanceServer.h"

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace vellumora::single_instance {

// Where the instance for one user and one graphical session is found: the socket it listens on
// and the lock that starts hold while they decide who listens. Each session has its own, because
// the shortcut belongs to one X server or Wayland compositor.
struct InstanceLocation {
    QString socketPath;
    QString lockPath;
};

// The location inside `runtimeDirectory` (which must be the user's own, mode 0700) for the
// session of the Wayland display `waylandDisplay` as in WAYLAND_DISPLAY ("wayland-0") or, when
// that is empty, of the X display `x11Display` as in DISPLAY (":0", ":0.0", "host:10.0").
[[nodiscard]] InstanceLocation instanceLocation(const QString& runtimeDirectory,
                                                const QByteArray& x11Display,
                                                const QByteArray& waylandDisplay);

// The user's runtime directory (XDG_RUNTIME_DIR, or a private folder the toolkit creates),
// checked to be the user's own and closed to others; nothing when there is no such folder.
[[nodiscard]] std::optional<QString> runtimeDirectory();

struct Timeouts {
    // How long a start waits for another start that is deciding at the same moment.
    std::chrono::milliseconds lock{10000};
    // How long a second start waits for the running instance's acknowledgement.
    std::chrono::milliseconds answer{10000};
    // How long the running instance waits for a client's complete request.
    std::chrono::milliseconds read{5000};
};

enum class ClaimOutcome {
    // No instance runs: this start holds the lock and becomes the instance once it listens
    // (`occupy`), which needs the application's event loop.
    vacant,
    // This process is the instance: `server` listens, and the start goes on.
    primary,
    // Another instance runs and has acted on the request: this start ends, successfully.
    forwarded,
    // Another instance holds the socket but did not answer, or another start kept the lock:
    // this start must not go on (it would fight over the shortcut), and fails.
    failed,
    // The socket cannot be set up here: the start goes on without single-instance service.
    standalone,
    // No instance runs, and the request was to quit one: there is nothing to do.
    notRunning,
};

// The place a vacant claim keeps for this start: while `lock` is held no other start becomes
// the instance, and a start that gives up (no display after all) frees it by dropping it.
struct Vacancy {
    std::unique_ptr<QLockFile> lock;
    QString socketPath;
    std::chrono::milliseconds readTimeout{};
};

struct Claim {
    ClaimOutcome outcome = ClaimOutcome::standalone;
    std::unique_ptr<SingleInstanceServer> server; // for `primary` only
    QString reason;                               // for `failed` and `standalone`
    Vacancy vacancy;                              // for `vacant` only
};

// Decides, under the lock, whether this start is the instance: forwards `request` to a running
// instance, or else keeps the place (`vacant`). It needs neither the display nor an application
// object, so that a command for the running instance answers before any graphical connection
// is made. A request to quit never makes this start the instance.
[[nodiscard]] Claim claim(const InstanceLocation& location, const Request& request,
                          const Timeouts& timeouts = {});

// Makes a vacant claim's start the instance: removes a socket left by a process that died and
// listens in its place, then lets go of the lock.
[[nodiscard]] Claim occupy(Vacancy vacancy);

} // namespace vellumora::single_instance
