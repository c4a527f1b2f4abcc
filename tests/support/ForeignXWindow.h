#pragma once

#include <QPoint>
#include <QRect>
#include <memory>

struct _XDisplay;

namespace vellumora::test {

// A plain window of another X client: made on a connection of its own to the display in
// DISPLAY, which the code under test knows nothing of. Shown at construction; gone, with its
// connection, on destruction. Without a window manager it takes the focus only when told to.
class ForeignXWindow {
public:
    explicit ForeignXWindow(const QRect& geometry);
    ForeignXWindow(const ForeignXWindow&) = delete;
    ForeignXWindow& operator=(const ForeignXWindow&) = delete;
    ~ForeignXWindow();

    // False when the display could not be reached.
    [[nodiscard]] bool isOpen() const noexcept { return m_display != nullptr; }
    [[nodiscard]] unsigned long id() const noexcept { return m_window; }
    [[nodiscard]] QPoint centre() const noexcept { return m_geometry.center(); }

    // Gives this window the server's input focus.
    void takeFocus();
    // Lets the keyboard follow the pointer (the focus PointerRoot), as sessions without a window
    // manager often have it.
    void letFocusFollowThePointer();
    // The window that holds the server's input focus now, whoever made it.
    [[nodiscard]] unsigned long focusedWindow() const;
    [[nodiscard]] bool focusFollowsThePointer() const;

private:
    struct Closer {
        void operator()(_XDisplay* display) const noexcept;
    };

    std::unique_ptr<_XDisplay, Closer> m_display;
    QRect m_geometry;
    unsigned long m_window = 0;
};

} // namespace vellumora::test
