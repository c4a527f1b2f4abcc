/*
 * Draws three symbols scaled to the box they are given. Sizes come from the box's width less the
 * stroke, so that the line's outer edge stays within a square box. Each function brackets its
 * painter changes with save and restore, leaving the caller's pen, brush and hints as they were.
 */
#include "ui/panel/PanelIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace vellumora::panel::icons {

void paintMagnifyingGlass(QPainter& painter, const QRectF& box, const QColor& color,
                          qreal strokeWidth)
{
    const QRectF inner =
        box.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    const qreal lensDiameter = inner.width() * 0.7;
    const QRectF lens(inner.topLeft(), QSizeF(lensDiameter, lensDiameter));
    // The handle starts on the lens's rim at 45 degrees: for a lens 14 across, the offset is 7 ×
    // 0.707, about 4.95, both right and down.
    const qreal offset = lensDiameter / 2 * M_SQRT1_2;
    const QPointF handleStart = lens.center() + QPointF(offset, offset);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(lens);
    painter.drawLine(handleStart, inner.bottomRight());
    painter.restore();
}

void paintGear(QPainter& painter, const QRectF& box, const QColor& color, qreal strokeWidth)
{
    constexpr int teeth = 8;
    const QPointF centre = box.center();
    const qreal outer = box.width() / 2 - strokeWidth / 2;
    const qreal root = outer * 0.74;
    const qreal hole = outer * 0.32;

    // The outline alternates between the tips and the roots of the teeth.
    QPainterPath outline;
    // Four steps make one tooth, two on the tip radius and two on the root radius, so eight teeth
    // take 32 steps of 11.25 degrees.
    for (int step = 0; step < teeth * 4; ++step) {
        // The half step back centres the first tooth on angle zero: steps 0 and 1 fall at -5.625
        // and +5.625 degrees.
        const qreal angle = (step - 0.5) * M_PI * 2 / (teeth * 4);
        const qreal radius = (step % 4 == 0 || step % 4 == 1) ? outer : root;
        const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        if (step == 0) {
            outline.moveTo(point);
        } else {
            outline.lineTo(point);
        }
    }
    outline.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.drawEllipse(centre, hole, hole);
    painter.restore();
}

void paintStar(QPainter& painter, const QRectF& box, const QColor& color, bool filled,
               qreal strokeWidth)
{
    constexpr int points = 5;
    // An upright star reaches a full radius up but only about 0.81 of it down, so a centre
    // slightly below the box's middle balances it.
    const QPointF centre(box.center().x(), box.top() + box.height() * 0.54);
    const qreal outer = box.width() / 2 - strokeWidth / 2;
    const qreal inner = outer * 0.42;

    // The outline alternates between the points and the notches between them, from the top.
    QPainterPath outline;
    for (int step = 0; step < points * 2; ++step) {
        // Starts at -90 degrees, which is up because y grows downwards, and turns 36 degrees a
        // step: even steps are points, odd ones notches.
        const qreal angle = -M_PI / 2 + step * M_PI / points;
        const qreal radius = step % 2 == 0 ? outer : inner;
        const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        if (step == 0) {
            outline.moveTo(point);
        } else {
            outline.lineTo(point);
        }
    }
    outline.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The outline is stroked in both cases, so a filled star and an empty one have the same outer
    // size.
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPath(outline);
    painter.restore();
}

} // namespace vellumora::panel::icons
