#include "hotkey/KeyTable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vellumora {

namespace {

struct Key {
    std::uint32_t virtualKeyCode;
    std::string_view name;
    std::uint32_t evdevCode;
};

constexpr std::uint32_t xkbKeyCodeOffset = 8;

// Sorted by virtual key code, for the binary search below. The evdev codes are those of
// <linux/input-event-codes.h>, written out so that the table reads the same on every machine.
constexpr std::array<Key, 81> keys{{
    {0, "A", 30},
    {1, "S", 31},
    {2, "D", 32},
    {3, "F", 33},
    {4, "H", 35},
    {5, "G", 34},
    {6, "Z", 44},
    {7, "X", 45},
    {8, "C", 46},
    {9, "V", 47},
    {11, "B", 48},
    {12, "Q", 16},
    {13, "W", 17},
    {14, "E", 18},
    {15, "R", 19},
    {16, "Y", 21},
    {17, "T", 20},
    {18, "1", 2},
    {19, "2", 3},
    {20, "3", 4},
    {21, "4", 5},
    {22, "6", 7},
    {23, "5", 6},
    {24, "=", 13},
    {25, "9", 10},
    {26, "7", 8},
    {27, "-", 12},
    {28, "8", 9},
    {29, "0", 11},
    {30, "]", 27},
    {31, "O", 24},
    {32, "U", 22},
    {33, "[", 26},
    {34, "I", 23},
    {35, "P", 25},
    {36, "Return", 28},
    {37, "L", 38},
    {38, "J", 36},
    {39, "'", 40},
    {40, "K", 37},
    {41, ";", 39},
    {42, "\\", 43},
    {43, ",", 51},
    {44, "/", 53},
    {45, "N", 49},
    {46, "M", 50},
    {47, ".", 52},
    {48, "Tab", 15},
    {49, "Space", 57},
    {50, "`", 41},
    {51, "Delete", 14},
    {53, "Escape", 1},
    {64, "F17", 187},
    {79, "F18", 188},
    {80, "F19", 189},
    {90, "F20", 190},
    {96, "F5", 63},
    {97, "F6", 64},
    {98, "F7", 65},
    {99, "F3", 61},
    {100, "F8", 66},
    {101, "F9", 67},
    {103, "F11", 87},
    {105, "F13", 183},
    {106, "F16", 186},
    {107, "F14", 184},
    {109, "F10", 68},
    {111, "F12", 88},
    {113, "F15", 185},
    {115, "Home", 102},
    {116, "Page Up", 104},
    {117, "Forward Delete", 111},
    {118, "F4", 62},
    {119, "End", 107},
    {120, "F2", 60},
    {121, "Page Down", 109},
    {122, "F1", 59},
    {123, "Left Arrow", 105},
    {124, "Right Arrow", 106},
    {125, "Down Arrow", 108},
    {126, "Up Arrow", 103},
}};

static_assert(std::ranges::is_sorted(keys, {}, &Key::virtualKeyCode));

const Key* find(std::uint32_t virtualKeyCode) noexcept
{
    const auto found = std::ranges::lower_bound(keys, virtualKeyCode, {}, &Key::virtualKeyCode);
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

std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode) noexcept
{
    if (const Key* const key = find(virtualKeyCode)) {
        return key->evdevCode;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> virtualKeyCodeOfEvdev(std::uint32_t evdevCode) noexcept
{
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
    return *evdev + xkbKeyCodeOffset;
}

std::optional<std::uint32_t> virtualKeyCodeOfXkb(std::uint32_t xkbKeyCode) noexcept
{
    if (xkbKeyCode < xkbKeyCodeOffset) {
        return std::nullopt;
    }
    return virtualKeyCodeOfEvdev(xkbKeyCode - xkbKeyCodeOffset);
}

} // namespace vellumora
