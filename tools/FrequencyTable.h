#pragma once

#include "tools/EntryText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <stdexcept>

namespace vellumora::dictionary {

// Why a frequency table could not be read: the file, the line (1-based; 0 when the file could
// not be opened at all) and what was wrong there.
class FrequencyTableError : public std::runtime_error {
public:
    FrequencyTableError(const QString& path, qint64 line, const QString& problem);
};

// How often the words of one language are used, as a rank: 1 for the most frequent word.
//
// The file holds comment lines starting with "#", then a line "words: N", then exactly N words,
// one a line, most frequent first. Words are compared lower-cased, as the tables list them, so
// "Haus" and "haus" share a rank.
class FrequencyTable {
public:
    FrequencyTable() = default;

    // Throws FrequencyTableError for a missing or unreadable file, a line that is not a word
    // (blank, with white space, repeated), a missing or bad count, and a file that ends before
    // its count is reached: a dictionary ranked without its frequencies is worse than none.
    static FrequencyTable load(const QString& path);
    // The same from text already read; `path` only names it in errors.
    static FrequencyTable parse(QStringView text, const QString& path);

    // The rank of `word`, if the table lists it.
    [[nodiscard]] std::optional<int> rank(QStringView word) const;
    [[nodiscard]] int size() const { return int(m_words.size()); }
    // The words lower-cased, most frequent first: the word of rank r at index r - 1.
    [[nodiscard]] const QStringList& wordsByRank() const { return m_words; }

private:
    QStringList m_words;
    QHash<QString, int> m_ranks;
};

// The frequency tables of both languages, as the dictionary builder ranks with them.
struct WordFrequencies {
    FrequencyTable german;
    FrequencyTable english;

    [[nodiscard]] const FrequencyTable& of(DictionaryLanguage language) const
    {
        return language == DictionaryLanguage::german ? german : english;
    }
};

} // namespace vellumora::dictionary
