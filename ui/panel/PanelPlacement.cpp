/*
 * Chooses a screen and works out the panel's frame from plain rectangles, touching no window. A
 * showing uses `screenUnderPointer` and then `showingFrame`; a new content height goes through
 * `heightToApply` and then `resizedFrame`. Both frame functions rely on `keptOnArea` for the
 * vertical limits.
 */
#include "ui/panel/PanelPlacement.h"

#include "ui/panel/PanelMetrics.h"

#include <algorithm>
#include <cmath>

namespace vellumora::panel {

namespace {

// The panel's top edge for `height`, moved onto `available`: first up so that the bottom stays
// on it, then down so that the top does, which wins when the panel is taller than the area.
qreal keptOnArea(qreal top, qreal height, const QRectF& available)
{
    if (top + height > available.bottom()) {
        top = available.bottom() - height;
    }
    if (top < available.top()) {
        top = available.top();
    }
    return top;
}

} // namespace

// With screens from x 0 to 1920 and from 1920 to 3840, a point at 1920 is on the second only;
// QRectF::contains would count it on both.
bool containsPoint(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

std::optional<std::size_t> screenUnderPointer(const ScreenLayout& layout)
{
    for (std::size_t index = 0; index < layout.screens.size(); ++index) {
        if (containsPoint(layout.screens[index].frame, layout.pointer)) {
            return index;
        }
    }
    // An index beyond the list is passed over, because callers use the result to index `screens`
    // directly.
    if (layout.primary && *layout.primary < layout.screens.size()) {
        return layout.primary;
    }
    if (!layout.screens.empty()) {
        return 0;
    }
    return std::nullopt;
}

std::optional<std::size_t> screenHoldingPanel(const ScreenLayout& layout, const QRectF& panelFrame)
{
    const QPointF topMiddle(panelFrame.center().x(), panelFrame.top());
    for (std::size_t index = 0; index < layout.screens.size(); ++index) {
        if (containsPoint(layout.screens[index].frame, topMiddle)) {
            return index;
        }
    }
    return screenUnderPointer(layout);
}

QRectF showingFrame(const QRectF& available, qreal height)
{
    // On an area from y 0 to 500, a panel 420 high would start at 100 and end at 520, so it moves
    // up to 80.
    const qreal top = keptOnArea(available.top() + 0.2 * available.height(), height, available);
    qreal left = available.left();
    if (available.width() >= panelWidth) {
        left = available.center().x() - panelWidth / 2;
        left = std::max(left, available.left());
        left = std::min(left, available.right() - panelWidth);
    }
    return {left, top, panelWidth, height};
}

std::optional<qreal> heightToApply(qreal reported, qreal current, qreal availableHeight)
{
    // Without this test a NaN would collapse the panel: std::max(56, NaN) compares false and
    // yields 56.
    if (std::isnan(reported)) {
        return std::nullopt;
    }
    // The available height is applied last, so it wins on an area lower than the search row.
    const qreal clamped = std::min(availableHeight, std::max(searchRowHeight, reported));
    if (!(std::abs(clamped - current) > 0.5)) {
        return std::nullopt;
    }
    return clamped;
}

QRectF resizedFrame(const QRectF& current, qreal height, const QRectF& available)
{
    return {current.left(), keptOnArea(current.top(), height, available), current.width(), height};
}

} // namespace vellumora::panel
