/*
 * Parses one line of the word list into senses, each a pair of synonym lists. parseDingLine
 * rejects unusable lines in a fixed order, then splits both sides at "|" and pairs the senses by
 * position. Synonyms are cut by splitOutsideBrackets, which leaves separators inside brackets
 * alone.
 */
#include "tools/DingLine.h"

#include "core/Brackets.h"

namespace vellumora::dictionary {

namespace {

const QLatin1StringView sideSeparator("::");

bool holdsText(QStringView side)
{
    for (const QChar c : side) {
        if (!c.isSpace() && c != u'|') {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList splitOutsideBrackets(QStringView text, QChar separator)
{
    QStringList pieces;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isOpeningBracket(c)) {
            // Only the nesting depth is tracked, not the kind of bracket, so "(a]" counts as
            // closed. A stray closing bracket at depth 0 is ignored, and after an unclosed opening
            // one the rest stays a single piece.
            ++depth;
        } else if (isClosingBracket(c) && depth > 0) {
            --depth;
        } else if (c == separator && depth == 0) {
            pieces.append(text.sliced(start, i - start).trimmed().toString());
            start = i + 1;
        }
    }
    pieces.append(text.sliced(start).trimmed().toString());
    return pieces;
}

DingLine parseDingLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
        return {};
    }
    const qsizetype separator = trimmed.indexOf(sideSeparator);
    if (separator < 0 || trimmed.indexOf(sideSeparator, separator + 2) >= 0) {
        return {LineKind::missingSeparator, {}};
    }
    const QStringView german = trimmed.first(separator);
    const QStringView english = trimmed.sliced(separator + 2);
    // Tested before the senses are counted, so "a | b ::" is reported as emptySide and not as
    // unequalSenses.
    if (!holdsText(german) || !holdsText(english)) {
        return {LineKind::emptySide, {}};
    }
    const QList<QStringView> germanSenses = german.split(u'|');
    const QList<QStringView> englishSenses = english.split(u'|');
    if (germanSenses.size() != englishSenses.size()) {
        return {LineKind::unequalSenses, {}};
    }

    DingLine parsed{LineKind::entry, {}};
    parsed.senses.reserve(std::size_t(germanSenses.size()));
    for (qsizetype i = 0; i < germanSenses.size(); ++i) {
        DingSense sense{splitOutsideBrackets(germanSenses[i], u';'),
                        splitOutsideBrackets(englishSenses[i], u';')};
        // Drops the empty pieces that a doubled or trailing ";" leaves; a null QString equals an
        // empty one.
        sense.german.removeAll(QString());
        sense.english.removeAll(QString());
        if (sense.german.isEmpty() || sense.english.isEmpty()) {
            // The emptied sense keeps its place, so that index 0 stays the main sense: "| geht ::
            // to go | goes" gives an empty sense, then geht with goes.
            sense = {};
        }
        parsed.senses.push_back(std::move(sense));
    }
    return parsed;
}

} // namespace vellumora::dictionary
