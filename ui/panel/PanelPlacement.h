#pragma once

#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <optional>
#include <vector>

// Where the panel goes, as pure geometry in Qt's global coordinates (origin top-left, y growing
// downwards): the panel's top edge is its minimum y.
namespace vellumora::panel {

struct ScreenArea {
    QRectF frame;     // the whole screen
    QRectF available; // less the panels and docks of the desktop
};

// Who decides where the panel's window goes.
enum class WindowPlacement {
    // The application: the window is the card, placed under the pointer, and grows downwards
    // with its content.
    byApplication,
    // The compositor, which the application can neither ask nor tell where (Wayland): the
    // window takes the card's greatest height from the start, so that wherever the compositor
    // puts it the grown card stays on the screen; below the card it is transparent and lets
    // input through.
    byCompositor,
};

// The screens as the desktop reports them, in its order, and the pointer position.
struct ScreenLayout {
    std::vector<ScreenArea> screens;
    std::optional<std::size_t> primary;
    QPointF pointer;
};

// Half-open, like pixels: a point on the right or bottom edge belongs to the next screen.
[[nodiscard]] bool containsPoint(const QRectF& rect, QPointF point);

// The first screen whose whole frame holds the pointer; else the primary screen; else the
// first one. None only when there are no screens.
[[nodiscard]] std::optional<std::size_t> screenUnderPointer(const ScreenLayout& layout);

// The screen that holds a visible panel: the one under the middle of its top edge, where its
// search field is; else the screen under the pointer.
[[nodiscard]] std::optional<std::size_t> screenHoldingPanel(const ScreenLayout& layout,
                                                            const QRectF& panelFrame);

// The frame for showing a panel of `height` on a screen with the available area `available`:
// horizontally centred, its top edge a fifth of the available height below the area's top,
// pushed up to keep its bottom on the area, and down to keep its top on it. A screen narrower
// than the panel gets the panel at its left edge, overhanging to the right.
[[nodiscard]] QRectF showingFrame(const QRectF& available, qreal height);

// The height to apply for a reported content height, or none when it would change nothing:
// the report clamped to at least the search row and at most the available height, ignored
// when it lies within half a pixel of `current` or is not a number.
[[nodiscard]] std::optional<qreal> heightToApply(qreal reported, qreal current,
                                                 qreal availableHeight);

// `current` with its height set to `height`, keeping its top edge and left edge, then moved
// just enough vertically to stay on `available` (its top wins when the panel is too tall).
[[nodiscard]] QRectF resizedFrame(const QRectF& current, qreal height, const QRectF& available);

} // namespace vellumora::panel
