#pragma once

#include <span>
#include <variant>
#include <vector>

struct _XDisplay;

namespace vellumora::x11 {

// A passive grab of one key on the root window, with one or more modifier masks, released on
// destruction. While it stands, the server sends presses of the key with one of the masks to
// this connection only, whichever window has the focus. Move-only; the connection must outlive
// it.
class KeyGrab {
public:
    // Grabs `keyCode` with each mask of `modifierVariants`. If the server refuses one (BadAccess
    // when another client holds that combination), the grabs that succeeded are released and
    // the X error code is returned.
    [[nodiscard]] static std::variant<KeyGrab, int>
    acquire(_XDisplay* display, unsigned int keyCode,
            std::span<const unsigned int> modifierVariants);

    KeyGrab(KeyGrab&& other) noexcept;
    KeyGrab& operator=(KeyGrab&& other) noexcept;
    KeyGrab(const KeyGrab&) = delete;
    KeyGrab& operator=(const KeyGrab&) = delete;
    ~KeyGrab();

private:
    KeyGrab(_XDisplay* display, unsigned int keyCode) noexcept;
    void release() noexcept;

    _XDisplay* m_display;
    unsigned int m_keyCode;
    std::vector<unsigned int> m_grabbedVariants;
};

} // namespace vellumora::x11
