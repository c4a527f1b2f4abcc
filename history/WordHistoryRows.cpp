/*
 * Converts between the text columns of a history row and the values the program uses.
 * translationsText() and translationsFromText() are a pair and must change together, as must the
 * column order of selectWordColumns() and the indexes in entryFromRow().
 */
#include "history/WordHistoryRows.h"

namespace vellumora {

std::optional<EntryKey> entryKey(const QString& entryId)
{
    // Only the first slash separates, so "de/and/or" has the headword "and/or".
    const qsizetype slash = entryId.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        return std::nullopt;
    }
    const std::optional<DictionaryLanguage> lang =
        dictionaryLanguage(QStringView(entryId).left(slash));
    if (!lang) {
        return std::nullopt;
    }
    return EntryKey{*lang, entryId.mid(slash + 1)};
}

QString translationsText(const QList<QString>& translations)
{
    QStringList lines;
    for (const QString& translation : translations.mid(0, keptTranslations)) {
        QString line = translation;
        // Backslashes go first; otherwise the one written for a line break would be doubled and
        // read back as a backslash and an "n".
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QList<QString> translationsFromText(const QString& text)
{
    QList<QString> translations;
    // Splitting an empty text would give one empty translation instead of none.
    if (text.isEmpty()) {
        return translations;
    }
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1Char('\\'))) {
            translations.append(line.toString());
            continue;
        }
        QString translation;
        translation.reserve(line.size());
        for (qsizetype i = 0; i < line.size(); ++i) {
            // A backslash at the end of a line stands for itself; before any character but "n" it
            // is dropped and that character kept.
            if (line[i] == u'\\' && i + 1 < line.size()) {
                ++i;
                translation += line[i] == u'n' ? QChar(u'\n') : line[i];
            } else {
                translation += line[i];
            }
        }
        translations.append(translation);
    }
    return translations;
}

QDateTime LocalTimes::fromText(const QString& text)
{
    bool ok = false;
    const qint64 milliseconds = text.toLongLong(&ok);
    if (!ok) {
        return {};
    }
    constexpr qint64 quarterHour = 15 * 60 * 1000;
    // Rounds down for times before 1970 as well: -1 gives 0 - 1 = -1, where plain division would
    // give 0 and mix two quarters.
    const qint64 quarter =
        milliseconds >= 0 ? milliseconds / quarterHour : (milliseconds + 1) / quarterHour - 1;
    auto offset = m_offsets.constFind(quarter);
    if (offset == m_offsets.cend()) {
        // The offset at the start of the quarter serves for all of it.
        offset = m_offsets.insert(
            quarter, QDateTime::fromMSecsSinceEpoch(quarter * quarterHour).offsetFromUtc());
    }
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::OffsetFromUTC, *offset);
}

QString selectWordColumns()
{
    return QStringLiteral(
        "SELECT lang, headword, translations, last_query, first_looked_up, last_looked_up, "
        "lookup_count, starred FROM word");
}

std::optional<WordListEntry> entryFromRow(const QStringList& row, LocalTimes& times)
{
    const std::optional<DictionaryLanguage> lang = dictionaryLanguage(row.value(0));
    if (!lang) {
        return std::nullopt;
    }
    WordListEntry entry;
    entry.lang = *lang;
    entry.headword = row.value(1);
    entry.translations = translationsFromText(row.value(2));
    entry.lastQuery = row.value(3);
    entry.firstLookedUp = times.fromText(row.value(4));
    entry.lastLookedUp = times.fromText(row.value(5));
    entry.lookupCount = row.value(6).toInt();
    entry.starred = row.value(7) == QLatin1String("1");
    return entry;
}

} // namespace vellumora
