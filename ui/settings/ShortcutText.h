#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QString>

namespace vellumora::settings {

// A shortcut as the user reads it: its display text in the desktop's key names ("Alt-Space"
// for the default) wherever the key-name translator is installed.
[[nodiscard]] QString shortcutText(const HotKeyBinding& binding);

} // namespace vellumora::settings
