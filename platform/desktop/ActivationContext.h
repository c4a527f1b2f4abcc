#pragma once

#include <QByteArray>
#include <optional>

namespace vellumora {

// What lets a window of ours, shown for one action of the user's, take the keyboard focus: the
// desktop gives it with the action, and it travels with that action to the window's activation
// and serves that activation alone. Empty fields mean the desktop gave nothing, which leaves the
// toolkit to do what it can.
struct ActivationContext {
    // The action the window is shown for.
    enum class Source {
        // A press of the global shortcut.
        shortcut,
        // A start of ours, or a command line forwarded to the running instance.
        command,
        // A click on the icon in the status area, or its menu.
        tray,
    };

    Source source = Source::command;
    // A Wayland compositor's activation token for the action (XDG_ACTIVATION_TOKEN, or a
    // portal's token for a press).
    QByteArray activationToken;
    // The X server time of the input, where the toolkit's own connection did not see it (a
    // press grabbed on a private connection, a launcher's click in another process): a window
    // manager that guards against focus stealing compares it with the focused window's.
    std::optional<unsigned long> x11UserTime;

    friend bool operator==(const ActivationContext&, const ActivationContext&) = default;
};

} // namespace vellumora
