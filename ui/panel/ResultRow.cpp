/*
 * Turns one result into positioned, elided texts and tells which of them a point falls on.
 * layoutResultRow places the headword line first, then one fixed-height line per translation, each
 * split into styled spans. It measures with the fonts it is given, so the rectangles are right
 * only if painting uses the same ones. The confirmation state in the row decides the action's text
 * and which line gives up width for its mark. hitAt reads nothing but the finished layout.
 */
#include "ui/panel/ResultRow.h"

#include "core/TranslationText.h"
#include "ui/panel/PanelMetrics.h"
#include "ui/panel/PanelStyle.h"

#include <QCoreApplication>
#include <algorithm>

namespace vellumora::panel {

namespace {

constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 7;
constexpr qreal headlineHeight = 20;
constexpr qreal headlineSpacing = 6;
constexpr qreal minimumGap = 8;
constexpr qreal markSpacing = 4;
constexpr qreal starSize = 11;
constexpr qreal starSpacing = 6;

// The rectangle of `text` set on `baseline` from `left`.
QRectF textRect(const QFontMetricsF& metrics, qreal left, qreal baseline, qreal width)
{
    // From ascent to descent, without leading, so rectangles of different fonts can share one
    // baseline.
    return {left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

// The language a result's translations are written in.
DictionaryLanguage translationLanguage(DictionaryLanguage headwordLanguage)
{
    return headwordLanguage == DictionaryLanguage::german ? DictionaryLanguage::english
                                                          : DictionaryLanguage::german;
}

// Sets the spans of `line` from `translation`, one after the other from `topLeft`, the last one
// that does not fit in `width` cut with an ellipsis.
void layoutSpans(TranslationLine& line, const QString& translation, DictionaryLanguage language,
                 const QFontMetricsF& metrics, QPointF topLeft, qreal width)
{
    qreal left = topLeft.x();
    for (const TranslationPiece& piece : translationPieces(translation, language)) {
        // The separating space belongs to the later span, so the spans' texts joined together give
        // exactly the line's text, and its width is measured with the word.
        const QString text = line.spans.isEmpty() ? piece.text : u' ' + piece.text;
        const qreal remaining = topLeft.x() + width - left;
        const QString shown = metrics.horizontalAdvance(text) <= remaining
                                  ? text
                                  : metrics.elidedText(text, Qt::ElideRight, remaining);
        // Not even an ellipsis fits, so the line ends here without an empty span.
        if (shown.isEmpty()) {
            break;
        }
        const qreal shownWidth = metrics.horizontalAdvance(shown);
        line.spans.push_back({shown, QRectF(left, topLeft.y(), shownWidth, translationLineHeight),
                              piece.isAnnotation});
        line.text += shown;
        left += shownWidth;
        // A cut piece ends the line; otherwise later pieces would follow its ellipsis.
        if (shown != text) {
            break;
        }
    }
    // Covers only the text as shown, not the full width, so a press to the right of a short
    // translation does not hit it.
    line.textRect = QRectF(topLeft.x(), topLeft.y(), left - topLeft.x(), translationLineHeight);
}

} // namespace

ResultRow::Fill ResultRow::fill() const
{
    if (isSelected) {
        return Fill::selection;
    }
    return isHovered ? Fill::hover : Fill::none;
}

QString ResultRow::actionText() const
{
    // A copy target without a translation index stands for the whole entry; one with an index
    // leaves this text at "Copy".
    const bool copiedWhole = lastCopied && lastCopied->resultID == result.id() &&
                             !lastCopied->translationIndex.has_value();
    return copiedWhole ? QCoreApplication::translate("ResultsList", "Copied")
                       : QCoreApplication::translate("ResultsList", "Copy");
}

bool ResultRow::showsCopied(qsizetype translationIndex) const
{
    // An empty optional never equals an index, so a copy of the whole entry marks no single line.
    return lastCopied && lastCopied->resultID == result.id() &&
           lastCopied->translationIndex == translationIndex;
}

QString directionLabel(DictionaryLanguage language)
{
    switch (language) {
    case DictionaryLanguage::english:
        return QCoreApplication::translate("ResultsList", "English to German");
    case DictionaryLanguage::german:
        return QCoreApplication::translate("ResultsList", "German to English");
    }
    return {};
}

ResultRowFonts ResultRowFonts::standard()
{
    // The order follows the fields of ResultRowFonts: headword, label, action, translation, mark.
    // Sizes and weights must match those that ResultRowDelegate::paint sets, or texts would be cut
    // and placed by the wrong widths.
    return {QFontMetricsF(style::font(15, QFont::DemiBold)),
            QFontMetricsF(style::smallCaptionFont()), QFontMetricsF(style::captionFont()),
            QFontMetricsF(style::font(12.5)), QFontMetricsF(style::smallCaptionFont())};
}

ResultRowLayout layoutResultRow(const ResultRow& row, const QRectF& card,
                                const ResultRowFonts& fonts)
{
    ResultRowLayout layout;
    layout.card = card;
    const QRectF content =
        card.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);

    // The headword line: the headword takes what the label, the gap and the action leave.
    const qreal headwordHeight = fonts.headword.ascent() + fonts.headword.descent();
    // Centres the headword in the headline band. With an ascent of 14 and a descent of 4, the
    // baseline lies (20 - 18) / 2 + 14 = 15 below the content's top. The label and the action sit
    // on this same baseline.
    layout.headlineBaseline =
        content.top() + (headlineHeight - headwordHeight) / 2 + fonts.headword.ascent();
    layout.label = directionLabel(row.result.lang);
    if (!row.result.matchedForm.isEmpty()) {
        // The three values go in with one arg call, which replaces in a single pass, so a percent
        // sign and digit inside a looked-up word is not taken for a placeholder.
        layout.label = QCoreApplication::translate("ResultsList", "%1 → %2 · %3")
                           .arg(row.result.matchedForm, row.result.headword, layout.label);
    }
    layout.action = row.actionText();
    const qreal labelWidth = fonts.label.horizontalAdvance(layout.label);
    const qreal actionWidth = fonts.action.horizontalAdvance(layout.action);
    const qreal starWidth = row.isStarred ? starSize + starSpacing : 0;
    // For example, a card 400 wide has 376 of content; a label of 100, an action of 30 and a
    // star's 17 leave 376 - 100 - 30 - 17 - 6 - 8 = 215. The headword alone gives way: label and
    // action keep their full width, and the lower bound of 0 covers cards too narrow for them.
    const qreal headwordSpace = std::max<qreal>(0, content.width() - labelWidth - actionWidth -
                                                       starWidth - headlineSpacing - minimumGap);
    layout.headword = fonts.headword.elidedText(row.result.headword, Qt::ElideRight, headwordSpace);
    const qreal headwordWidth = fonts.headword.horizontalAdvance(layout.headword);
    // Uses the width of the elided headword, so the label follows directly after what is drawn.
    layout.headwordRect =
        textRect(fonts.headword, content.left(), layout.headlineBaseline, headwordWidth);
    layout.labelRect = textRect(fonts.label, layout.headwordRect.right() + headlineSpacing,
                                layout.headlineBaseline, labelWidth);
    // Anchored at the right edge, so a change from "Copy" to "Copied" extends the action leftwards
    // and moves the star with it.
    layout.actionRect =
        textRect(fonts.action, content.right() - actionWidth, layout.headlineBaseline, actionWidth);
    if (row.isStarred) {
        layout.starRect =
            QRectF(layout.actionRect.left() - starSpacing - starSize,
                   content.top() + (headlineHeight - starSize) / 2, starSize, starSize);
    }

    const QString mark = QCoreApplication::translate("ResultsList", "Copied");
    const qreal markWidth = fonts.mark.horizontalAdvance(mark);
    qreal lineTop = content.top() + headlineHeight;
    for (qsizetype index = 0; index < row.result.translations.size(); ++index) {
        TranslationLine line;
        line.showsCopied = row.showsCopied(index);
        // Room for the mark is taken only while it shows, so a long translation may be cut shorter
        // during the confirmation.
        const qreal space = content.width() - (line.showsCopied ? markWidth + markSpacing : 0);
        layoutSpans(line, row.result.translations[index], translationLanguage(row.result.lang),
                    fonts.translation, QPointF(content.left(), lineTop), std::max<qreal>(0, space));
        if (line.showsCopied) {
            line.copiedText = mark;
            line.copiedRect = QRectF(line.textRect.right() + markSpacing, lineTop, markWidth,
                                     translationLineHeight);
        }
        layout.translations.push_back(line);
        // Advances by the same step however much text fits, so a row's height depends only on the
        // number of its translations.
        lineTop += translationLineHeight;
    }
    return layout;
}

ResultRowLayout::Hit ResultRowLayout::hitAt(QPointF point) const
{
    // QRectF::contains includes the edges, so a point on the border between two adjoining lines
    // goes to the upper one, which is tested first.
    if (actionRect.contains(point)) {
        return {Hit::Kind::action, -1};
    }
    for (qsizetype index = 0; index < translations.size(); ++index) {
        if (translations[index].textRect.contains(point)) {
            return {Hit::Kind::translation, index};
        }
    }
    return {};
}

} // namespace vellumora::panel
