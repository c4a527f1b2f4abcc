#include "lookup/SelectionRule.h"

#include "core/TextEquality.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace vellumora {

namespace {

// Beyond this many code units no text is `longestSelectionToLookUp` characters long, even of
// letters with several combining marks; longer selections (a whole page) are refused before
// they are measured.
constexpr qsizetype longestMeasuredText = 8 * longestSelectionToLookUp;

bool isLineBreak(char32_t character)
{
    return character == U'\n' || character == U'\r' || character == U'\v' || character == U'\f' ||
           character == U'\u0085' || character == U'\u2028' || character == U'\u2029';
}

bool spansLines(QStringView text)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint character) { return isLineBreak(character); });
}

bool holdsLetter(QStringView text)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint character) { return QChar::isLetter(character); });
}

// The number of user-perceived characters, counted no further than one past `limit`.
qsizetype perceivedLength(const QString& text, qsizetype limit)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (count <= limit && boundaries.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

} // namespace

bool containsControlCharacter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        return character.category() == QChar::Other_Control && !character.isSpace();
    });
}

std::optional<QString> selectionToLookUp(const QString& selection, bool madeByUs,
                                         const std::optional<QString>& lastTaken)
{
    if (madeByUs) {
        return std::nullopt;
    }
    const QString trimmed = selection.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > longestMeasuredText || spansLines(trimmed) ||
        containsControlCharacter(trimmed) || !holdsLetter(trimmed) ||
        perceivedLength(trimmed, longestSelectionToLookUp) > longestSelectionToLookUp) {
        return std::nullopt;
    }
    if (lastTaken && textsEqual(trimmed, *lastTaken)) {
        return std::nullopt;
    }
    return trimmed;
}

} // namespace vellumora
