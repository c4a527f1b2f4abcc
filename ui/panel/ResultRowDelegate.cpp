/*
 * Sizes and paints the list's items from the data in ResultsModel and the geometry of
 * layoutResultRow. An item's slot holds the card plus its outer insets; sizeHint adds those insets
 * and cardRect takes them off again, so the two must stay in step. paint and layout pass the same
 * card and fonts to the layout function, which keeps hit testing aligned with the drawing. The
 * fonts are measured once, when the delegate is built.
 */
#include "ui/panel/ResultRowDelegate.h"

#include "ui/panel/PanelHeight.h"
#include "ui/panel/PanelIcons.h"
#include "ui/panel/PanelMetrics.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/ResultsModel.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vellumora::panel {

namespace {

constexpr qreal rowCornerRadius = 8;

qreal topInset(int row)
{
    // Spacing lies above a row, never below, so two neighbours are one spacing apart; a single row
    // gets the list padding on both sides.
    return row == 0 ? resultsListPadding : resultRowSpacing;
}

qreal bottomInset(int row, int rowCount)
{
    return row == rowCount - 1 ? resultsListPadding : 0;
}

} // namespace

ResultRowDelegate::ResultRowDelegate(const ResultsModel& model, QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_model(model)
    , m_fonts(ResultRowFonts::standard())
{
}

QSize ResultRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const int row = index.row();
    const qreal height = topInset(row) + resultRowHeight(m_model.result(row).translations.size()) +
                         bottomInset(row, m_model.rowCount());
    // The height is rounded because item sizes are whole pixels; the width is the one the view
    // offers.
    return {option.rect.width(), static_cast<int>(std::lround(height))};
}

QRectF ResultRowDelegate::cardRect(const QRect& slot, int row) const
{
    // Negative right and bottom values move those edges inwards.
    return QRectF(slot).adjusted(resultsListPadding, topInset(row), -resultsListPadding,
                                 -bottomInset(row, m_model.rowCount()));
}

ResultRowLayout ResultRowDelegate::layout(const QRect& slot, int row) const
{
    return layoutResultRow(m_model.row(row), cardRect(slot, row), m_fonts);
}

void ResultRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const ResultRow row = m_model.row(index.row());
    const ResultRowLayout geometry =
        layoutResultRow(row, cardRect(option.rect, index.row()), m_fonts);
    const QPalette& palette = option.palette;

    // The view shares one painter among its items, so font, pen and render hints must be restored
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (row.fill() != ResultRow::Fill::none) {
        QPainterPath card;
        card.addRoundedRect(geometry.card, rowCornerRadius, rowCornerRadius);
        painter->fillPath(card, row.fill() == ResultRow::Fill::selection
                                    ? style::selectionFill(palette)
                                    : style::hoverFill(palette));
    }

    // Each font set here must equal its counterpart in ResultRowFonts::standard, whose metrics
    // gave the positions.
    painter->setFont(style::font(15, QFont::DemiBold));
    painter->setPen(style::primaryLabel(palette));
    // Drawing at a point puts the text on the baseline, which lines up the three headline texts
    // despite their different sizes.
    painter->drawText(QPointF(geometry.headwordRect.left(), geometry.headlineBaseline),
                      geometry.headword);
    painter->setFont(style::smallCaptionFont());
    painter->setPen(style::tertiaryLabel(palette));
    painter->drawText(QPointF(geometry.labelRect.left(), geometry.headlineBaseline),
                      geometry.label);
    // The action keeps the label's tertiary pen.
    painter->setFont(style::captionFont());
    painter->drawText(QPointF(geometry.actionRect.left(), geometry.headlineBaseline),
                      geometry.action);
    if (!geometry.starRect.isEmpty()) {
        icons::paintStar(*painter, geometry.starRect, style::starColor(palette), true, 1);
    }

    for (const TranslationLine& line : geometry.translations) {
        // Set again for each line, since a confirmation mark on the line before leaves the smaller
        // font behind.
        painter->setFont(style::font(12.5));
        for (const TranslationSpan& span : line.spans) {
            painter->setPen(span.isAnnotation ? style::tertiaryLabel(palette)
                                              : style::secondaryLabel(palette));
            // The rectangle is exactly as wide as the measured text, so clipping is off lest
            // rounding shave the last glyph.
            painter->drawText(span.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                              span.text);
        }
        // The last span may have been an annotation, which leaves the tertiary pen set.
        painter->setPen(style::secondaryLabel(palette));
        if (line.showsCopied) {
            painter->setFont(style::smallCaptionFont());
            painter->drawText(line.copiedRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                              line.copiedText);
        }
    }
    painter->restore();
}

} // namespace vellumora::panel
