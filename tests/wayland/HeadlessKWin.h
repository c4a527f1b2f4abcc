#pragma once

#include "tests/wayland/HeadlessDesktop.h"

#include <QStringList>

namespace vellumora::test {

// A KDE Plasma desktop of the test's own, without its shell: KWin on its virtual backend (a
// 1280 x 720 output, QPainter compositing, no input devices) with its built-in kglobalaccel, and
// on demand the desktop portal with its KDE backend; a script loaded into KWin reports the
// windows.
//
// The installed kwin_wayland carries a file capability (to raise its scheduling priority) that a
// container cannot grant, so exec fails with EPERM; the harness runs a copy, which has none.
// KWin runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1, so that its fake input interface takes the
// test's key presses (it offers no virtual keyboard, so wtype cannot type there).
class HeadlessKWin final : public HeadlessDesktop {
public:
    // Starts the bus and KWin, loads the window script and waits for its first report. On
    // failure `isRunning()` is false and `failure()` says why.
    HeadlessKWin();

    // Starts xdg-desktop-portal with its KDE backend and waits until both are on the bus. False,
    // with `failure()` saying why, when they are missing or do not come.
    [[nodiscard]] bool startPortal();

    // Presses keys through KWin's fake input: the steps are those of the kwin_fake_keys tool
    // ("--type", "Haus", "--key", "alt+space"). False when the tool failed.
    [[nodiscard]] bool pressKeys(const QStringList& steps);

private:
    [[nodiscard]] bool start();
    [[nodiscard]] bool loadWindowScript();
};

} // namespace vellumora::test
