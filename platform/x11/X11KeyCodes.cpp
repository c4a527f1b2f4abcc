#include "platform/x11/X11KeyCodes.h"

#include <algorithm>
#include <array>

namespace vellumora::x11 {

namespace {

struct KeyPosition {
    std::uint32_t virtualKeyCode;
    std::uint32_t evdevCode;
};

constexpr std::uint32_t xKeyCodeOffset = 8;

// Sorted by virtual key code. The evdev codes are those of <linux/input-event-codes.h>, written
// out so that the table reads the same on every machine.
constexpr std::array<KeyPosition, 81> positions{{
    {0, 30},    // A
    {1, 31},    // S
    {2, 32},    // D
    {3, 33},    // F
    {4, 35},    // H
    {5, 34},    // G
    {6, 44},    // Z
    {7, 45},    // X
    {8, 46},    // C
    {9, 47},    // V
    {11, 48},   // B
    {12, 16},   // Q
    {13, 17},   // W
    {14, 18},   // E
    {15, 19},   // R
    {16, 21},   // Y
    {17, 20},   // T
    {18, 2},    // 1
    {19, 3},    // 2
    {20, 4},    // 3
    {21, 5},    // 4
    {22, 7},    // 6
    {23, 6},    // 5
    {24, 13},   // =
    {25, 10},   // 9
    {26, 8},    // 7
    {27, 12},   // -
    {28, 9},    // 8
    {29, 11},   // 0
    {30, 27},   // ]
    {31, 24},   // O
    {32, 22},   // U
    {33, 26},   // [
    {34, 23},   // I
    {35, 25},   // P
    {36, 28},   // Return
    {37, 38},   // L
    {38, 36},   // J
    {39, 40},   // '
    {40, 37},   // K
    {41, 39},   // ;
    {42, 43},   // backslash
    {43, 51},   // ,
    {44, 53},   // /
    {45, 49},   // N
    {46, 50},   // M
    {47, 52},   // .
    {48, 15},   // Tab
    {49, 57},   // Space
    {50, 41},   // `
    {51, 14},   // Delete (backspace)
    {53, 1},    // Escape
    {64, 187},  // F17
    {79, 188},  // F18
    {80, 189},  // F19
    {90, 190},  // F20
    {96, 63},   // F5
    {97, 64},   // F6
    {98, 65},   // F7
    {99, 61},   // F3
    {100, 66},  // F8
    {101, 67},  // F9
    {103, 87},  // F11
    {105, 183}, // F13
    {106, 186}, // F16
    {107, 184}, // F14
    {109, 68},  // F10
    {111, 88},  // F12
    {113, 185}, // F15
    {115, 102}, // Home
    {116, 104}, // Page Up
    {117, 111}, // Forward Delete
    {118, 62},  // F4
    {119, 107}, // End
    {120, 60},  // F2
    {121, 109}, // Page Down
    {122, 59},  // F1
    {123, 105}, // Left Arrow
    {124, 106}, // Right Arrow
    {125, 108}, // Down Arrow
    {126, 103}, // Up Arrow
}};

static_assert(std::ranges::is_sorted(positions, {}, &KeyPosition::virtualKeyCode));

} // namespace

std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode) noexcept
{
    const auto found =
        std::ranges::lower_bound(positions, virtualKeyCode, {}, &KeyPosition::virtualKeyCode);
    if (found == positions.end() || found->virtualKeyCode != virtualKeyCode) {
        return std::nullopt;
    }
    return found->evdevCode;
}

std::optional<std::uint32_t> virtualKeyCodeOfEvdev(std::uint32_t evdevCode) noexcept
{
    const auto found = std::ranges::find(positions, evdevCode, &KeyPosition::evdevCode);
    if (found == positions.end()) {
        return std::nullopt;
    }
    return found->virtualKeyCode;
}

std::optional<std::uint32_t> xKeyCode(std::uint32_t virtualKeyCode) noexcept
{
    const std::optional<std::uint32_t> evdev = evdevCode(virtualKeyCode);
    if (!evdev) {
        return std::nullopt;
    }
    return *evdev + xKeyCodeOffset;
}

std::optional<std::uint32_t> virtualKeyCodeOfX(std::uint32_t xKeyCode) noexcept
{
    if (xKeyCode < xKeyCodeOffset) {
        return std::nullopt;
    }
    return virtualKeyCodeOfEvdev(xKeyCode - xKeyCodeOffset);
}

} // namespace vellumora::x11
