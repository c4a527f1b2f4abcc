#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The panel's symbols, drawn as strokes so that they follow the palette and stay sharp at
// any scale.
namespace vellumora::panel::icons {

// A magnifying glass filling `box`, the lens at the top left.
void paintMagnifyingGlass(QPainter& painter, const QRectF& box, const QColor& color,
                          qreal strokeWidth);
// A cog wheel with eight teeth filling `box`.
void paintGear(QPainter& painter, const QRectF& box, const QColor& color, qreal strokeWidth);
// A five-pointed star filling `box`, point up: filled, or only its outline.
void paintStar(QPainter& painter, const QRectF& box, const QColor& color, bool filled,
               qreal strokeWidth);

} // namespace vellumora::panel::icons
