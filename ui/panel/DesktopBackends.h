#pragma once

#include "ui/panel/ClickAwayMonitor.h"
#include "ui/panel/FocusReturn.h"

#include <memory>

class QWidget;

namespace vellumora::panel {

// The desktop's own way of seeing clicks in other applications: raw button presses from the X
// server where the application runs on X and the server offers XInput 2.2, else the loss of our
// activation. Needs the application object.
[[nodiscard]] std::unique_ptr<ClickAwayMonitor> makeClickAwayMonitor();

// The return of the keyboard focus on X; null on a platform where none is known.
[[nodiscard]] std::unique_ptr<FocusReturn> makeFocusReturn();

// Gives the keyboard focus to `window`, just shown for the user's latest input. On X the window
// manager is asked with the time of that input, which the toolkit itself does not know when the
// input was the global shortcut.
void activate(QWidget& window);

} // namespace vellumora::panel
