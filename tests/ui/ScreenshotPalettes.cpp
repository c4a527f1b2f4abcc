/*
 * Builds the light and dark palettes for the pictures and strengthens secondary text in a given
 * palette. The two fixed palettes start from the standard palette of the application's style and
 * replace some of its colours; the rest depends on that style, so it has to be set before they are
 * called.
 */
#include "tests/ui/ScreenshotPalettes.h"

#include <QApplication>
#include <QStyle>

namespace vellumora::test {

QPalette lightScreenshotPalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    // Without a colour group, setColor changes the active, inactive and disabled colours alike.
    palette.setColor(QPalette::Window, QColor(246, 246, 248));
    palette.setColor(QPalette::WindowText, QColor(24, 24, 28));
    palette.setColor(QPalette::Text, QColor(24, 24, 28));
    // The text colour at 110 of 255, about 43 percent opacity.
    palette.setColor(QPalette::PlaceholderText, QColor(24, 24, 28, 110));
    palette.setColor(QPalette::Button, QColor(252, 252, 253));
    palette.setColor(QPalette::ButtonText, QColor(24, 24, 28));
    palette.setColor(QPalette::Highlight, QColor(38, 117, 220));
    palette.setColor(QPalette::Link, QColor(30, 100, 200));
    return palette;
}

QPalette darkScreenshotPalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(36, 37, 40));
    palette.setColor(QPalette::WindowText, QColor(238, 238, 240));
    palette.setColor(QPalette::Base, QColor(28, 29, 32));
    // The other rows of a table, a shade off the base.
    palette.setColor(QPalette::AlternateBase, QColor(36, 37, 41));
    palette.setColor(QPalette::Text, QColor(238, 238, 240));
    palette.setColor(QPalette::PlaceholderText, QColor(238, 238, 240, 110));
    palette.setColor(QPalette::Button, QColor(58, 59, 64));
    palette.setColor(QPalette::ButtonText, QColor(238, 238, 240));
    palette.setColor(QPalette::Highlight, QColor(64, 140, 230));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(110, 170, 255));
    return palette;
}

// Works on its own copy, so the caller's palette stays unchanged.
QPalette withStrongerSecondaryText(QPalette palette)
{
    QColor secondary = palette.color(QPalette::PlaceholderText);
    // Keeps the hue and replaces the opacity: 110 becomes 150, about 59 percent.
    secondary.setAlpha(150);
    palette.setColor(QPalette::PlaceholderText, secondary);
    return palette;
}

} // namespace vellumora::test
