#pragma once

#include <QtGlobal>

// The panel's fixed dimensions, in device-independent pixels. The heights that the panel asks
// for are computed from these numbers alone, never from laid-out text, so the panel can size
// itself before anything is painted.
namespace vellumora::panel {

inline constexpr qreal panelWidth = 480;
// The search row alone: the collapsed panel.
inline constexpr qreal searchRowHeight = 56;
// The search row and the hairline divider beneath it.
inline constexpr qreal searchRowWithDividerHeight = 57;
// The most the content ever asks for; a longer list scrolls.
inline constexpr qreal maximumContentHeight = 420;
inline constexpr qreal cardCornerRadius = 16;

// A result row: its headword line and padding, plus one line per translation.
inline constexpr qreal resultRowBaseHeight = 34;
inline constexpr qreal translationLineHeight = 17;
inline constexpr qreal resultRowSpacing = 2;
inline constexpr qreal resultsListPadding = 6;
// The line above suggestions for a query that matched nothing.
inline constexpr qreal suggestionHeaderHeight = 28;

// The message areas below the divider: the message's own frame and the padding around it.
inline constexpr qreal noMatchPanelHeight = 109;
inline constexpr qreal unavailablePanelHeight = 165;

} // namespace vellumora::panel
