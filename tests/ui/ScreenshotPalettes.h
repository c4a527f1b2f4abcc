#pragma once

#include <QPalette>

namespace vellumora::test {

// The light and the dark appearance that the documentation's pictures are rendered in, the same
// on every machine whatever its desktop theme. Need the application object.
[[nodiscard]] QPalette lightScreenshotPalette();
[[nodiscard]] QPalette darkScreenshotPalette();

// `palette` with the windows' secondary texts (explanations, the version) stronger than the faint
// placeholder colour they take, which the panel keeps faint for its search field's hint: in a
// window they are read, not hinted.
[[nodiscard]] QPalette withStrongerSecondaryText(QPalette palette);

} // namespace vellumora::test
