#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QLabel;
class QPalette;

// The settings window's text styles, relative to the desktop's own font so that they follow the
// user's choice of size: a heading, a headline, body-sized callouts and small captions.
namespace vellumora::settings::style {

[[nodiscard]] QFont titleFont();
[[nodiscard]] QFont headlineFont();
[[nodiscard]] QFont calloutFont();
[[nodiscard]] QFont captionFont();
// The shortcut recorder's: the desktop's fixed-width font at body size, medium weight.
[[nodiscard]] QFont recorderFont();

// Room around a push button's title beyond what the widget style gives, so that the window's
// few buttons read as buttons rather than as framed text.
inline constexpr QSize buttonPadding{20, 8};

// The red of refusals, readable on a light and on a dark window.
[[nodiscard]] QColor errorColor(const QPalette& palette);

// Text of lesser emphasis (explanations, the version, the credit). It takes the palette's
// dimmed text colour, so it follows a change between light and dark appearance.
void makeSecondary(QLabel& label);

} // namespace vellumora::settings::style
