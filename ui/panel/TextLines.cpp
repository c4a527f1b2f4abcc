/*
 * Breaks text into lines with Qt's own layout engine, cutting the last permitted line with an
 * ellipsis when the remainder is too wide.
 */
#include "ui/panel/TextLines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace vellumora::panel {

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || maxLines <= 0) {
        return lines;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With maxLines 3 this holds at the third line, when two are stored; with 1 it holds at
        // once. A remainder that fits comes back from elidedText without an ellipsis.
        if (lines.size() == maxLines - 1) {
            // The last line allowed: whatever remains, cut to fit.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.push_back(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace vellumora::panel
