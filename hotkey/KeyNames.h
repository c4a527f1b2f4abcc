#pragma once

#include <QString>
#include <cstdint>

namespace vellumora {

// The name of the key at a virtual key code, as printed on a US keyboard and independent of the
// user's layout ("A", "Space", "Left Arrow"); "key " and the code in decimal for a code without
// a name ("key 10").
[[nodiscard]] QString keyName(std::uint32_t keyCode);

} // namespace vellumora
