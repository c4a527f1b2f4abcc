#pragma once

#include "ui/panel/PanelPlacement.h"

namespace vellumora::panel {

// The screens Qt knows, with the primary screen and the pointer position.
[[nodiscard]] ScreenLayout currentScreenLayout();

} // namespace vellumora::panel
