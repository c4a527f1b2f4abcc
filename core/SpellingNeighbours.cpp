/*
 * Generates and measures near spellings of a search key. `oneEditVariants` lists the texts one
 * edit away, while `editDistance` compares two given texts, which suits larger distances where a
 * list would grow too long. The functions share no state, and lengths count UTF-16 units.
 */
#include "core/SpellingNeighbours.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace vellumora::spelling {

int allowedEdits(qsizetype length)
{
    return length <= 6 ? 1 : 2;
}

bool isSuggestible(QStringView key)
{
    return key.size() >= shortestKey && key.size() <= longestKey && !key.contains(u' ') &&
           std::any_of(key.begin(), key.end(), [](QChar c) { return c.isLetter(); });
}

QStringList oneEditVariants(const QString& key)
{
    QSet<QString> variants;
    const qsizetype length = key.size();
    // Room for the largest possible set: a key of 3 gives at most 3 deletions, 2 swaps, 104
    // insertions and 78 replacements, 187 in all, and 188 are reserved.
    variants.reserve(length * 2 * 26 + 2 * length + 26);
    for (qsizetype i = 0; i < length; ++i) {
        variants.insert(QString(key).remove(i, 1));
        if (i + 1 < length) {
            QString swapped = key;
            std::swap(swapped[i], swapped[i + 1]);
            variants.insert(swapped);
        }
    }
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        for (qsizetype i = 0; i <= length; ++i) {
            variants.insert(QString(key).insert(i, QChar(letter)));
            if (i < length) {
                QString replaced = key;
                replaced[i] = QChar(letter);
                variants.insert(replaced);
            }
        }
    }
    // Swapping two equal letters, or replacing a letter with itself, gives the key back.
    variants.remove(key);
    QStringList list = variants.values();
    // Sorted so that the same key always asks the same question.
    list.sort();
    return list;
}

int editDistance(QStringView left, QStringView right, int limit)
{
    const qsizetype rows = left.size();
    const qsizetype columns = right.size();
    // Each edit changes the length by at most one, so a larger difference already exceeds the
    // limit.
    if (std::abs(rows - columns) > limit) {
        return limit + 1;
    }
    // Three rows of the table: the one two above is needed for swaps of neighbours.
    std::vector<int> previous2(std::size_t(columns + 1));
    std::vector<int> previous(std::size_t(columns + 1));
    std::vector<int> current(std::size_t(columns + 1));
    for (qsizetype j = 0; j <= columns; ++j) {
        // Building the first j characters from nothing takes j insertions.
        previous[std::size_t(j)] = int(j);
    }
    for (qsizetype i = 1; i <= rows; ++i) {
        current[0] = int(i);
        int rowMinimum = current[0];
        for (qsizetype j = 1; j <= columns; ++j) {
            const auto at = std::size_t(j);
            const int cost = left[i - 1] == right[j - 1] ? 0 : 1;
            int best = std::min({previous[at] + 1, current[at - 1] + 1, previous[at - 1] + cost});
            // For "teh" and "the", the last cell takes the value before the swapped pair, 0, plus
            // 1, instead of two replacements.
            if (i > 1 && j > 1 && left[i - 1] == right[j - 2] && left[i - 2] == right[j - 1]) {
                best = std::min(best, previous2[at - 2] + 1);
            }
            current[at] = best;
            rowMinimum = std::min(rowMinimum, best);
        }
        // Later rows cannot fall below this minimum: a swap skips a row but costs no less than the
        // path through it.
        if (rowMinimum > limit) {
            return limit + 1;
        }
        // The finished row becomes `previous`, and the oldest one is reused as `current`.
        std::swap(previous2, previous);
        std::swap(previous, current);
    }
    // The swaps leave the last row in `previous`; with an empty `left` that is the starting row.
    return std::min(previous[std::size_t(columns)], limit + 1);
}

} // namespace vellumora::spelling
