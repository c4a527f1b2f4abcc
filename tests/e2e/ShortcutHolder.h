#pragma once

#include <memory>

struct _XDisplay;

namespace vellumora::test {

// Another X client that tries to take a shortcut for itself, on the display in DISPLAY. What
// it takes it holds until it goes.
class ShortcutHolder {
public:
    ShortcutHolder();
    ShortcutHolder(const ShortcutHolder&) = delete;
    ShortcutHolder& operator=(const ShortcutHolder&) = delete;
    ~ShortcutHolder();

    [[nodiscard]] bool isConnected() const noexcept { return m_display != nullptr; }
    // Grabs Alt-Space on the root window; true when the server grants it, false when another
    // client holds it.
    [[nodiscard]] bool grabAltSpace();
    // The same for Ctrl-Shift-K.
    [[nodiscard]] bool grabControlShiftK();

private:
    [[nodiscard]] bool grab(unsigned long keySymbol, unsigned int modifiers);

    struct Closer {
        void operator()(_XDisplay* display) const noexcept;
    };
    std::unique_ptr<_XDisplay, Closer> m_display;
};

} // namespace vellumora::test
