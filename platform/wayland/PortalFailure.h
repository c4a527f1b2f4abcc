#pragma once

#include <QString>

namespace vellumora::wayland {

// Why the desktop portal cannot deliver the global shortcut. Each one leaves the user with the
// command to bind in the desktop's own keyboard settings.
enum class PortalFailure {
    noService,    // no desktop portal on the session bus, or it left the bus
    noInterface,  // the portal offers no global shortcuts
    refused,      // the portal or the desktop declined the request
    cancelled,    // the user dismissed the desktop's dialog
    timedOut,     // the portal did not answer in time
    invalidReply, // the portal answered with something this client cannot read
};

// A short English description for the log ("the portal did not answer in time").
[[nodiscard]] QString describe(PortalFailure failure);

} // namespace vellumora::wayland
