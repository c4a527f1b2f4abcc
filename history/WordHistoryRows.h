#pragma once

#include "history/WordHistory.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vellumora {

// How the history's rows are written and read back: the id of an entry split into its columns,
// the translations in one column, the times in the user's clock.

// The card needs only the first few translations; the rest would only grow the file.
inline constexpr int keptTranslations = 10;
// A query is a word or a phrase; a whole page selected and looked up keeps its start only, so
// that it does not grow every row it touches.
inline constexpr int keptQueryLength = 500;

struct EntryKey {
    DictionaryLanguage lang;
    QString headword;
};

// "de/Haus" → German, "Haus"; none for an id that names no language.
std::optional<EntryKey> entryKey(const QString& entryId);

// The translations in one column: each on a line of its own, a backslash and a line break
// inside one written as "\\" and "\n". Plainer and much quicker to read back than JSON, which
// matters when the word list loads ten thousand rows. At most keptTranslations; an empty list is
// an empty text.
QString translationsText(const QList<QString>& translations);
QList<QString> translationsFromText(const QString& text);

// Times as the user's clock shows them. Converting each to local time asks the system's time
// zone every time, the larger part of loading a long word list; the offset is the same within a
// quarter of an hour (every time zone changes its offset on such a boundary), so it is asked
// once per quarter.
class LocalTimes {
public:
    // From milliseconds since the epoch, as text; invalid for any other text (NULL included).
    QDateTime fromText(const QString& text);

private:
    QHash<qint64, int> m_offsets;
};

// The statement's start that selects the columns entryFromRow() reads, in its order.
QString selectWordColumns();

// The entry of a row of selectWordColumns(); none when its language is unknown.
std::optional<WordListEntry> entryFromRow(const QStringList& row, LocalTimes& times);

} // namespace vellumora
