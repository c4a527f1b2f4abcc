#pragma once

#include <QPalette>

namespace vellumora::test {

// The light and the dark appearance that the documentation's pictures are rendered in, the same
// on every machine whatever its desktop theme. Need the application object.
[[nodiscard]] QPalette lightScreenshotPalette();
[[nodiscard]] QPalette darkScreenshotPalette();

} // namespace vellumora::test
