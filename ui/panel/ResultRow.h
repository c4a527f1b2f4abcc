#pragma once

#include "core/LookupResult.h"
#include "lookup/CopyTarget.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

namespace vellumora::panel {

// What one row of the results list shows: the entry, whether it is the keyboard selection or
// under the pointer, and which of its parts, if any, carries the confirmation of the last copy.
struct ResultRow {
    enum class Fill { none, selection, hover };

    LookupResult result;
    bool isSelected = false;
    bool isHovered = false;
    std::optional<CopyTarget> lastCopied;
    // On the user's word list: a star stands before the row's action.
    bool isStarred = false;

    // The selection's fill wins over the hover's.
    [[nodiscard]] Fill fill() const;
    // "Copied" while the whole entry's copy is confirmed, else "Copy".
    [[nodiscard]] QString actionText() const;
    [[nodiscard]] bool showsCopied(qsizetype translationIndex) const;
};

// "English to German" or "German to English".
[[nodiscard]] QString directionLabel(DictionaryLanguage language);

// A run of a translation line in one style: the words, or an annotation shown quieter beside
// them ("das" for {n}, "{vt}", "[coll.]").
struct TranslationSpan {
    QString text;
    QRectF rect;
    bool isAnnotation = false;
};

// One translation line as laid out: the text as it fits, cut into its spans, and the
// confirmation mark after it.
struct TranslationLine {
    QString text;
    QRectF textRect;
    QVector<TranslationSpan> spans;
    bool showsCopied = false;
    QString copiedText; // "Copied" while `showsCopied`
    QRectF copiedRect;
};

// Where everything of a row goes within its rounded rectangle `card`, with the texts cut to
// fit on one line each. Painting and clicking both work from it, so a click lands where the
// text was drawn.
struct ResultRowLayout {
    QRectF card;
    qreal headlineBaseline = 0;
    QString headword;
    QRectF headwordRect;
    QString label;
    QRectF labelRect;
    QString action;
    QRectF actionRect;
    // The star before the action; empty unless the entry is starred.
    QRectF starRect;
    QVector<TranslationLine> translations;

    // What a press at `point` acts on.
    struct Hit {
        enum class Kind { nothing, action, translation };
        Kind kind = Kind::nothing;
        qsizetype translationIndex = -1;
    };
    [[nodiscard]] Hit hitAt(QPointF point) const;
};

// The fonts of a row's texts, measured once per paint rather than per text.
struct ResultRowFonts {
    QFontMetricsF headword;
    QFontMetricsF label;
    QFontMetricsF action;
    QFontMetricsF translation;
    QFontMetricsF mark;

    static ResultRowFonts standard();
};

[[nodiscard]] ResultRowLayout layoutResultRow(const ResultRow& row, const QRectF& card,
                                              const ResultRowFonts& fonts);

} // namespace vellumora::panel
