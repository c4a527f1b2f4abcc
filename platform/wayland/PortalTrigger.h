#pragma once

#include "hotkey/HotKeyBinding.h"

#include <QString>
#include <optional>

namespace vellumora::wayland {

// The binding in the notation that desktop portals take as a preferred trigger: the modifier
// names CTRL, ALT, SHIFT and LOGO, then the key's keysym name, joined by "+" ("ALT+space",
// "CTRL+SHIFT+k", "LOGO+Page_Up"). Letters are their lower-case keysyms, since the key is meant
// and not the character Shift makes of it. Empty for a binding that is not valid and for a key
// without a name, which the desktop then lets the user choose.
[[nodiscard]] std::optional<QString> portalTrigger(const HotKeyBinding& binding);

} // namespace vellumora::wayland
