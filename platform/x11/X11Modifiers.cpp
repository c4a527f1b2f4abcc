/*
 * Turns a binding's modifiers into the X masks its key is grabbed with. readModifierBits asks the
 * server where Alt, Super and Num Lock sit, and the other functions build masks from that answer.
 * The bits are a snapshot, to be read again when the modifier map changes.
 */
#include "platform/x11/X11Modifiers.h"

#include "hotkey/HotKeyBinding.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <algorithm>
#include <memory>

namespace vellumora::x11 {

namespace {

struct ModifierMapFree {
    void operator()(XModifierKeymap* map) const noexcept { XFreeModifiermap(map); }
};
using ModifierMap = std::unique_ptr<XModifierKeymap, ModifierMapFree>;

// The bit of the modifier that holds the key producing `symbol`, or 0.
unsigned int bitHolding(Display* display, const XModifierKeymap& map, KeySym symbol)
{
    const KeyCode keyCode = XKeysymToKeycode(display, symbol);
    // Unused slots of the map hold 0 too, so a search for it would match an empty slot.
    if (keyCode == 0) {
        return 0;
    }
    // One row of max_keypermod key codes per modifier, Shift first: with 4 per row, index 13 is
    // row 3, slot 1, which gives 1 << 3, Mod1Mask.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < map.max_keypermod; ++slot) {
            if (map.modifiermap[modifier * map.max_keypermod + slot] == keyCode) {
                return 1U << modifier;
            }
        }
    }
    return 0;
}

} // namespace

ModifierBits readModifierBits(Display* display)
{
    const ModifierMap map(XGetModifierMapping(display));
    if (map == nullptr) {
        return {Mod1Mask, Mod4Mask, 0};
    }
    const unsigned int alt = bitHolding(display, *map, XK_Alt_L);
    const unsigned int super = bitHolding(display, *map, XK_Super_L);
    return {alt != 0 ? alt : Mod1Mask, super != 0 ? super : Mod4Mask,
            bitHolding(display, *map, XK_Num_Lock)};
}

unsigned int xModifiers(std::uint32_t modifiers, const ModifierBits& bits) noexcept
{
    unsigned int mask = 0;
    if ((modifiers & controlKey) != 0) {
        mask |= ControlMask;
    }
    if ((modifiers & optionKey) != 0) {
        mask |= bits.alt;
    }
    if ((modifiers & shiftKey) != 0) {
        mask |= ShiftMask;
    }
    if ((modifiers & cmdKey) != 0) {
        mask |= bits.super;
    }
    return mask;
}

unsigned int shortcutModifierMask(const ModifierBits& bits) noexcept
{
    return ControlMask | ShiftMask | bits.alt | bits.super;
}

std::vector<unsigned int> lockVariants(unsigned int modifiers, const ModifierBits& bits)
{
    std::vector<unsigned int> variants{modifiers, modifiers | LockMask, modifiers | bits.numLock,
                                       modifiers | LockMask | bits.numLock};
    // unique drops only neighbours, hence the sort. Without Num Lock, Control (4) gives 4, 6, 4,
    // 6, which shrinks to 4, 6.
    std::ranges::sort(variants);
    const auto duplicates = std::ranges::unique(variants);
    variants.erase(duplicates.begin(), duplicates.end());
    return variants;
}

} // namespace vellumora::x11
