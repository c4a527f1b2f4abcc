/*
 * Translates key codes and names through one constant table with a row for each key. Lookups by
 * virtual key code share a binary search over the sorted first column, while lookups by evdev code
 * scan the rows. The XKB functions add or take off a fixed offset and go through the evdev ones,
 * so the table stores no XKB codes. A code without a row gives nothing, except in keyName(), which
 * makes up a text for it.
 */
#include "hotkey/KeyTable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vellumora {

namespace {

// One row of the table. The views point at string literals, so they stay valid for the whole run
// of the program.
struct Key {
    std::uint32_t virtualKeyCode;
    std::string_view name;
    std::uint32_t evdevCode;
    std::string_view keysym; // the XKB keysym name, as desktops write key combinations
};

constexpr std::uint32_t xkbKeyCodeOffset = 8;

// Sorted by virtual key code, for the binary search below. The evdev codes are those of
// <linux/input-event-codes.h> and the keysym names those of <xkbcommon/xkbcommon-keysyms.h>,
// written out so that the table reads the same on every machine.
constexpr std::array<Key, 81> keys{{
    {0, "A", 30, "a"},
    {1, "S", 31, "s"},
    {2, "D", 32, "d"},
    {3, "F", 33, "f"},
    {4, "H", 35, "h"},
    {5, "G", 34, "g"},
    {6, "Z", 44, "z"},
    {7, "X", 45, "x"},
    {8, "C", 46, "c"},
    {9, "V", 47, "v"},
    {11, "B", 48, "b"},
    {12, "Q", 16, "q"},
    {13, "W", 17, "w"},
    {14, "E", 18, "e"},
    {15, "R", 19, "r"},
    {16, "Y", 21, "y"},
    {17, "T", 20, "t"},
    {18, "1", 2, "1"},
    {19, "2", 3, "2"},
    {20, "3", 4, "3"},
    {21, "4", 5, "4"},
    {22, "6", 7, "6"},
    {23, "5", 6, "5"},
    {24, "=", 13, "equal"},
    {25, "9", 10, "9"},
    {26, "7", 8, "7"},
    {27, "-", 12, "minus"},
    {28, "8", 9, "8"},
    {29, "0", 11, "0"},
    {30, "]", 27, "bracketright"},
    {31, "O", 24, "o"},
    {32, "U", 22, "u"},
    {33, "[", 26, "bracketleft"},
    {34, "I", 23, "i"},
    {35, "P", 25, "p"},
    {36, "Return", 28, "Return"},
    {37, "L", 38, "l"},
    {38, "J", 36, "j"},
    {39, "'", 40, "apostrophe"},
    {40, "K", 37, "k"},
    {41, ";", 39, "semicolon"},
    {42, "\\", 43, "backslash"},
    {43, ",", 51, "comma"},
    {44, "/", 53, "slash"},
    {45, "N", 49, "n"},
    {46, "M", 50, "m"},
    {47, ".", 52, "period"},
    {48, "Tab", 15, "Tab"},
    {49, "Space", 57, "space"},
    {50, "`", 41, "grave"},
    {51, "Delete", 14, "BackSpace"},
    {53, "Escape", 1, "Escape"},
    {64, "F17", 187, "F17"},
    {79, "F18", 188, "F18"},
    {80, "F19", 189, "F19"},
    {90, "F20", 190, "F20"},
    {96, "F5", 63, "F5"},
    {97, "F6", 64, "F6"},
    {98, "F7", 65, "F7"},
    {99, "F3", 61, "F3"},
    {100, "F8", 66, "F8"},
    {101, "F9", 67, "F9"},
    {103, "F11", 87, "F11"},
    {105, "F13", 183, "F13"},
    {106, "F16", 186, "F16"},
    {107, "F14", 184, "F14"},
    {109, "F10", 68, "F10"},
    {111, "F12", 88, "F12"},
    {113, "F15", 185, "F15"},
    {115, "Home", 102, "Home"},
    {116, "Page Up", 104, "Page_Up"},
    {117, "Forward Delete", 111, "Delete"},
    {118, "F4", 62, "F4"},
    {119, "End", 107, "End"},
    {120, "F2", 60, "F2"},
    {121, "Page Down", 109, "Page_Down"},
    {122, "F1", 59, "F1"},
    {123, "Left Arrow", 105, "Left"},
    {124, "Right Arrow", 106, "Right"},
    {125, "Down Arrow", 108, "Down"},
    {126, "Up Arrow", 103, "Up"},
}};

// A row put in the wrong place stops the build here instead of making the binary search miss keys.
// Two rows with the same code would still pass, and find() would return only the first.
static_assert(std::ranges::is_sorted(keys, {}, &Key::virtualKeyCode));

// Finds the row of a virtual key code, or null. The pointer leads into the constant table, so
// callers never free it.
const Key* find(std::uint32_t virtualKeyCode) noexcept
{
    const auto found = std::ranges::lower_bound(keys, virtualKeyCode, {}, &Key::virtualKeyCode);
    // The search stops at the first row whose code is not smaller, which need not be a match: 10
    // stops at the row of 11 ("B"), and 200 runs past the end.
    if (found == keys.end() || found->virtualKeyCode != virtualKeyCode) {
        return nullptr;
    }
    return &*found;
}

} // namespace

QString keyName(std::uint32_t virtualKeyCode)
{
    if (const Key* const key = find(virtualKeyCode)) {
        return QString::fromLatin1(key->name.data(), static_cast<qsizetype>(key->name.size()));
    }
    return QStringLiteral("key %1").arg(virtualKeyCode);
}

std::optional<QString> keysymName(std::uint32_t virtualKeyCode)
{
    if (const Key* const key = find(virtualKeyCode)) {
        return QString::fromLatin1(key->keysym.data(), static_cast<qsizetype>(key->keysym.size()));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode) noexcept
{
    if (const Key* const key = find(virtualKeyCode)) {
        return key->evdevCode;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> virtualKeyCodeOfEvdev(std::uint32_t evdevCode) noexcept
{
    // A scan from the first row, because the evdev column is not in order (33, 35, 34 near the
    // top). Each evdev code stands in one row, so the first hit is the only one.
    const auto found = std::ranges::find(keys, evdevCode, &Key::evdevCode);
    if (found == keys.end()) {
        return std::nullopt;
    }
    return found->virtualKeyCode;
}

std::optional<std::uint32_t> xkbKeyCode(std::uint32_t virtualKeyCode) noexcept
{
    const std::optional<std::uint32_t> evdev = evdevCode(virtualKeyCode);
    if (!evdev) {
        return std::nullopt;
    }
    // For Space, virtual key code 49 gives evdev code 57 and so XKB key code 65.
    return *evdev + xkbKeyCodeOffset;
}

std::optional<std::uint32_t> virtualKeyCodeOfXkb(std::uint32_t xkbKeyCode) noexcept
{
    // The subtraction is unsigned, so a code below the offset would wrap round: 3 - 8 would become
    // 4294967291. Code 8 itself passes and becomes evdev code 0, which has no row.
    if (xkbKeyCode < xkbKeyCodeOffset) {
        return std::nullopt;
    }
    return virtualKeyCodeOfEvdev(xkbKeyCode - xkbKeyCodeOffset);
}

} // namespace vellumora
