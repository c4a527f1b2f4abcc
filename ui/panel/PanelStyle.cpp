/*
 * Derives the panel's fonts from the application font and its colours from the palette the caller
 * passes in. Nothing is cached, so each call reflects the font and palette of that moment. The
 * label levels, the hairline and the hover fill are one window-text colour at different opacities,
 * so they need no separate light and dark cases.
 */
#include "ui/panel/PanelStyle.h"

#include <QApplication>

namespace vellumora::panel::style {

namespace {

// Qt's reference resolution, at which a point is three quarters of a device-independent pixel.
constexpr qreal pointsPerPixel = 72.0 / 96.0;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QFont font(qreal pixelSize, QFont::Weight weight)
{
    QFont result = QApplication::font();
    // The floating-point setter keeps fractions: 11 pixels become 8.25 points and 12.5 become
    // 9.375.
    result.setPointSizeF(pixelSize * pointsPerPixel);
    result.setWeight(weight);
    return result;
}

QFont captionFont()
{
    return font(11);
}

QFont smallCaptionFont()
{
    return font(10);
}

bool isDark(const QPalette& palette)
{
    // Only the relation of the two colours counts; equal lightness is taken as light.
    return palette.color(QPalette::WindowText).lightnessF() >
           palette.color(QPalette::Window).lightnessF();
}

QColor cardTint(const QPalette& palette)
{
    return isDark(palette) ? withAlpha(Qt::black, 0.5) : withAlpha(Qt::white, 0.6);
}

QColor cardBackdrop(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::Window), 0.82);
}

QColor primaryLabel(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondaryLabel(const QPalette& palette)
{
    return withAlpha(primaryLabel(palette), 0.62);
}

QColor tertiaryLabel(const QPalette& palette)
{
    return withAlpha(primaryLabel(palette), 0.42);
}

QColor hairline(const QPalette& palette)
{
    return withAlpha(primaryLabel(palette), 0.09);
}

QColor selectionFill(const QPalette& palette)
{
    return withAlpha(palette.color(QPalette::Highlight), 0.25);
}

QColor hoverFill(const QPalette& palette)
{
    return withAlpha(primaryLabel(palette), 0.06);
}

QColor starColor(const QPalette& palette)
{
    return isDark(palette) ? QColor(255, 204, 0) : QColor(222, 150, 0);
}

} // namespace vellumora::panel::style
