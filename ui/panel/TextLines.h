#pragma once

#include <QFont>
#include <QStringList>
#include <limits>

namespace vellumora::panel {

// `text` broken into the lines it takes at `width` in `font`, at most `maxLines` of them; when
// the text needs more, the last line kept ends in an ellipsis.
[[nodiscard]] QStringList wrappedLines(const QString& text, const QFont& font, qreal width,
                                       int maxLines = std::numeric_limits<int>::max());

} // namespace vellumora::panel
