#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The panel's type and colours. Sizes are device-independent pixels, like the layout's, so
// that text keeps its proportions to the rows it sits in. Colours derive from the palette, so
// a change of the desktop's light or dark appearance reaches every part at its next paint.
namespace vellumora::panel::style {

// The system font at `pixelSize`, with `weight`.
[[nodiscard]] QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// The small fonts of labels and marks.
[[nodiscard]] QFont captionFont();
[[nodiscard]] QFont smallCaptionFont();

// Whether the palette is a dark one: light text on a dark window.
[[nodiscard]] bool isDark(const QPalette& palette);

// The card's tint over the backdrop: black at half opacity when dark, white at 0.6 when light.
[[nodiscard]] QColor cardTint(const QPalette& palette);
// What stands for the blurred desktop behind the card, under the tint.
[[nodiscard]] QColor cardBackdrop(const QPalette& palette);

// Text in three levels of emphasis.
[[nodiscard]] QColor primaryLabel(const QPalette& palette);
[[nodiscard]] QColor secondaryLabel(const QPalette& palette);
[[nodiscard]] QColor tertiaryLabel(const QPalette& palette);
// Hairlines: the card's border and the divider below the search row.
[[nodiscard]] QColor hairline(const QPalette& palette);
// Row fills: the keyboard selection and the row under the pointer.
[[nodiscard]] QColor selectionFill(const QPalette& palette);
[[nodiscard]] QColor hoverFill(const QPalette& palette);
// The star of an entry on the word list: a warm yellow, deeper on a light card so that it reads
// on both.
[[nodiscard]] QColor starColor(const QPalette& palette);

} // namespace vellumora::panel::style
