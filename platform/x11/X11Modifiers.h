#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace vellumora::x11 {

// The X modifier bits that Alt, Super and Num Lock occupy on a server. Ctrl and Shift have fixed
// bits; the others depend on the server's modifier map.
struct ModifierBits {
    unsigned int alt = 0;
    unsigned int super = 0;
    unsigned int numLock = 0; // 0 when no modifier holds Num Lock
};

// Reads the bits from the server's modifier map. Where the map holds no Alt or Super key, the
// usual Mod1 and Mod4 stand in.
[[nodiscard]] ModifierBits readModifierBits(_XDisplay* display);

// The X modifier mask for the four modifier bits of a binding (Control, Option, Shift, Command).
[[nodiscard]] unsigned int xModifiers(std::uint32_t modifiers, const ModifierBits& bits) noexcept;

// The X modifier bits that tell one shortcut from another; the lock modifiers are not among them.
[[nodiscard]] unsigned int shortcutModifierMask(const ModifierBits& bits) noexcept;

// `modifiers` plain and with each combination of Caps Lock and Num Lock, the masks a key must be
// grabbed with so that the locks do not get in the way. No duplicates.
[[nodiscard]] std::vector<unsigned int> lockVariants(unsigned int modifiers,
                                                     const ModifierBits& bits);

} // namespace vellumora::x11
