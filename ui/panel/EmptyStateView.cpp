/*
 * Paints the centred message for a lookup without matches or for an unavailable dictionary. The
 * texts are not stored: the getters derive them from the model's current phase, query and the
 * widget's width, and the paint methods draw what those getters return. Changes of phase or query
 * just schedule a repaint, and paintEvent picks the layout from the phase.
 */
#include "ui/panel/EmptyStateView.h"

#include "lookup/LookupViewModel.h"
#include "ui/panel/PanelIcons.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/TextLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace vellumora::panel {

namespace {

constexpr qreal noMatchPadding = 18;
constexpr qreal noMatchSpacing = 10;
constexpr qreal noMatchIconSize = 15;
constexpr qreal unavailablePadding = 12;
constexpr qreal reasonExtraPadding = 12;
constexpr qreal unavailableSpacing = 6;

QFont sentenceFont()
{
    return style::font(14);
}

QFont headingFont()
{
    return style::font(14, QFont::DemiBold);
}

// Ascent plus descent, without the font's extra leading, so the lines of a block are stacked
// closely.
qreal lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

} // namespace

EmptyStateView::EmptyStateView(LookupViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // The view keeps a reference to the model, which must outlive it. update() is overloaded,
    // hence qOverload<> to pick the one without arguments.
    connect(&m_model, &LookupViewModel::phaseChanged, this, qOverload<>(&QWidget::update));
    connect(&m_model, &LookupViewModel::queryChanged, this, qOverload<>(&QWidget::update));
}

QString EmptyStateView::noMatchSentence() const
{
    if (m_model.phase().kind() != Phase::Kind::noMatch) {
        return {};
    }
    return tr("No matches for “%1”").arg(m_model.query().trimmed());
}

// What remains for the text on a single row: at a width of 300 it is 300 - 36 - 15 - 10 = 239.
// Below 61 the result is negative, so the caller clamps it.
qreal EmptyStateView::noMatchTextWidth() const
{
    return width() - 2 * noMatchPadding - noMatchIconSize - noMatchSpacing;
}

QString EmptyStateView::displayedNoMatchSentence() const
{
    return QFontMetricsF(sentenceFont())
        .elidedText(noMatchSentence(), Qt::ElideRight, std::max<qreal>(0, noMatchTextWidth()));
}

QString EmptyStateView::unavailableHeading() const
{
    if (m_model.phase().kind() != Phase::Kind::databaseUnavailable) {
        return {};
    }
    return tr("Dictionary unavailable");
}

QStringList EmptyStateView::displayedExplanationLines() const
{
    if (m_model.phase().kind() != Phase::Kind::databaseUnavailable) {
        return {};
    }
    // Padding is taken off on both sides, so a width of 300 leaves 276 for wrapping.
    return wrappedLines(
        tr("The dictionary database could not be opened. If this keeps happening, reinstall the "
           "app."),
        style::captionFont(), width() - 2 * unavailablePadding);
}

QStringList EmptyStateView::displayedReasonLines() const
{
    if (m_model.phase().kind() != Phase::Kind::databaseUnavailable) {
        return {};
    }
    // The reason is set in further than the explanation, by 24 on each side: a width of 300 leaves
    // 252.
    return wrappedLines(m_model.phase().reason(), style::smallCaptionFont(),
                        width() - 2 * (unavailablePadding + reasonExtraPadding), reasonLineLimit);
}

void EmptyStateView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (m_model.phase().kind()) {
    case Phase::Kind::noMatch: paintNoMatch(painter); break;
    case Phase::Kind::databaseUnavailable: paintUnavailable(painter); break;
    // Both phases are listed in place of a default, so that a compiler can warn when a new phase
    // is not handled.
    case Phase::Kind::idle:
    case Phase::Kind::results: break;
    }
}

void EmptyStateView::paintNoMatch(QPainter& painter) const
{
    // The same font must be used here as for the eliding, otherwise the measured width would not
    // match the shortened sentence.
    const QString sentence = displayedNoMatchSentence();
    const QFont font = sentenceFont();
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(sentence);
    const qreal rowWidth = noMatchIconSize + noMatchSpacing + textWidth;
    // Icon, gap and text are centred as one group. With a width of 300 and text 100 wide, the row
    // is 125 wide, the icon starts at 87.5 and the text at 112.5.
    const qreal left = (width() - rowWidth) / 2;
    const qreal middle = height() / 2.0;
    const QColor color = style::tertiaryLabel(palette());

    // The inset of 1.5 on each side leaves the symbol 12 by 12 inside its 15 by 15 place.
    icons::paintMagnifyingGlass(
        painter,
        QRectF(left, middle - noMatchIconSize / 2, noMatchIconSize, noMatchIconSize)
            .adjusted(1.5, 1.5, -1.5, -1.5),
        color, 1.3);
    painter.setFont(font);
    painter.setPen(color);
    // The rectangle is exactly as wide as the measured text; TextDontClip keeps rounding or
    // overhanging glyphs from being cut off.
    painter.drawText(QRectF(left + noMatchIconSize + noMatchSpacing, middle - metrics.height() / 2,
                            textWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, sentence);
}

// Works in two passes, because the total height must be known before the first line can be placed
// in the vertical centre.
void EmptyStateView::paintUnavailable(QPainter& painter) const
{
    struct Block {
        QStringList lines;
        QFont font;
        QColor color;
    };
    const QPalette& colors = palette();
    // The fonts must match those the getters wrapped the lines with, or lines could run wider than
    // planned.
    const Block blocks[] = {
        {{unavailableHeading()}, headingFont(), style::secondaryLabel(colors)},
        {displayedExplanationLines(), style::captionFont(), style::tertiaryLabel(colors)},
        {displayedReasonLines(), style::smallCaptionFont(), style::tertiaryLabel(colors)},
    };

    qreal total = 0;
    int shown = 0;
    for (const Block& block : blocks) {
        if (!block.lines.isEmpty()) {
            total += lineHeight(block.font) * static_cast<qreal>(block.lines.size());
            ++shown;
        }
    }
    // Gaps lie between shown blocks: three blocks have two gaps, 12 in all, and two have one, 6.
    // max() prevents a negative gap when nothing is shown.
    total += unavailableSpacing * std::max(0, shown - 1);

    qreal top = (height() - total) / 2;
    for (const Block& block : blocks) {
        // Blocks without lines are skipped here as in the measuring pass; otherwise an extra gap
        // would push the text off centre.
        if (block.lines.isEmpty()) {
            continue;
        }
        painter.setFont(block.font);
        painter.setPen(block.color);
        const qreal step = lineHeight(block.font);
        for (const QString& line : block.lines) {
            painter.drawText(QRectF(0, top, width(), step),
                             Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, line);
            top += step;
        }
        // The gap added after the last block has no effect, as nothing is drawn below it.
        top += unavailableSpacing;
    }
}

} // namespace vellumora::panel
