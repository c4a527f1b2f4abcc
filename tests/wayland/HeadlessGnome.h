#pragma once

#include "tests/wayland/HeadlessDesktop.h"

#include <QString>
#include <memory>

namespace vellumora::test {

// A GNOME desktop of the test's own: gnome-shell as a headless Wayland compositor with one
// 1280 x 720 virtual monitor. It wants a system bus with a logind, which a second private bus
// and python3-dbusmock's logind template give. An extension of the test's own reports the
// windows and closes the overview the shell opens at its start; the shell's settings are kept in
// a file in the runtime folder, so no settings service is needed.
//
// Keys are typed, and the clipboard is read, through the compositor's remote desktop interface
// (org.gnome.Mutter.RemoteDesktop), in one session kept for the whole run: a virtual keyboard
// that came and went with each press would lose the first keys of each.
class HeadlessGnome final : public HeadlessDesktop {
public:
    // Starts the buses, logind's mock and the shell, and waits until the shell is ready. On
    // failure `isRunning()` is false and `failure()` says why.
    HeadlessGnome();
    ~HeadlessGnome() override;

    // Types `text` (Latin-1 characters) or presses one key, named by its X keysym (0xff0d Return,
    // 0xff1b Escape). False when the compositor refused.
    [[nodiscard]] bool type(const QString& text);
    [[nodiscard]] bool pressKey(unsigned keysym);

    // The clipboard's text; empty when it is empty or cannot be read within a bound.
    [[nodiscard]] QString clipboardText();

    // What the shell has logged so far.
    [[nodiscard]] QString shellLog() const;

private:
    [[nodiscard]] bool start();
    [[nodiscard]] bool installExtension();
    [[nodiscard]] bool startRemoteDesktop();
    [[nodiscard]] bool notifyKeysym(unsigned keysym, bool pressed);

    std::unique_ptr<PrivateSessionBus> m_systemBus;
    QString m_remoteDesktopSession;
};

} // namespace vellumora::test
