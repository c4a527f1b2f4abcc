/*
 * Derives the settings window's fonts from the application's font and its colours from the
 * palette. The fonts are worked out at each call, so a widget keeps the one it was given until it
 * is set again.
 */
#include "ui/settings/SettingsStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>

namespace vellumora::settings::style {

namespace {

// The desktop's font scaled by `factor`, with `weight`.
QFont scaled(qreal factor, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead: 13
    // pixels at 0.88 give 11.44, rounded to 11.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(qRound(font.pixelSize() * factor));
    }
    font.setWeight(weight);
    return font;
}

} // namespace

QFont titleFont()
{
    return scaled(1.25, QFont::DemiBold);
}

QFont headlineFont()
{
    return scaled(1.0, QFont::DemiBold);
}

QFont calloutFont()
{
    return scaled(0.95);
}

QFont captionFont()
{
    return scaled(0.88);
}

QFont recorderFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont body = QApplication::font();
    if (body.pointSizeF() > 0) {
        font.setPointSizeF(body.pointSizeF());
    } else {
        font.setPixelSize(body.pixelSize());
    }
    font.setWeight(QFont::Medium);
    return font;
}

QColor errorColor(const QPalette& palette)
{
    // Text lighter than its background means a dark window; equal lightness counts as light.
    const bool isDark = palette.color(QPalette::WindowText).lightnessF() >
                        palette.color(QPalette::Window).lightnessF();
    return isDark ? QColor(255, 105, 97) : QColor(204, 36, 29);
}

void makeSecondary(QLabel& label)
{
    label.setForegroundRole(QPalette::PlaceholderText);
}

} // namespace vellumora::settings::style
