#include "history/CardExport.h"

#include "core/TranslationText.h"

#include <QStringList>
#include <algorithm>

namespace vellumora {

namespace {

// How many translations make the back of a card: enough to recognise the sense, few enough to
// learn.
constexpr int backTranslations = 3;

DictionaryLanguage otherLanguage(DictionaryLanguage language)
{
    return language == DictionaryLanguage::german ? DictionaryLanguage::english
                                                  : DictionaryLanguage::german;
}

// A text of the dictionary as a card shows it: a German noun's gender mark becomes its article
// in front ("Haus {n}" → "das Haus"); the other annotations stay, since they tell senses apart.
// Only what the text itself says is used: a German headword whose entry has no gender mark
// keeps no article rather than a guessed one.
QString cardText(const QString& text, DictionaryLanguage language)
{
    static const QStringList genderMarks{QStringLiteral("{m}"), QStringLiteral("{f}"),
                                         QStringLiteral("{n}"), QStringLiteral("{pl}")};
    const bool hasGender =
        language == DictionaryLanguage::german &&
        std::any_of(genderMarks.cbegin(), genderMarks.cend(),
                    [&text](const QString& mark) { return text.contains(mark); });
    if (!hasGender) {
        // Kept as written, tabs and line breaks included: the export escapes them.
        return text;
    }
    QStringList pieces;
    for (const TranslationPiece& piece : translationPieces(text, language)) {
        pieces.append(piece.text);
    }
    return pieces.join(QLatin1Char(' '));
}

QString front(const WordListEntry& entry)
{
    return cardText(entry.headword, entry.lang);
}

QString back(const WordListEntry& entry)
{
    QStringList texts;
    for (const QString& translation : entry.translations.mid(0, backTranslations)) {
        const QString text = cardText(translation, otherLanguage(entry.lang));
        if (!text.trimmed().isEmpty()) {
            texts.append(text);
        }
    }
    return texts.join(QStringLiteral("; "));
}

// A field as both Anki's importer and RFC 4180 read it: in double quotes, with each quote
// doubled, when it holds the separator, a quote or a line break, or (for Anki, which reads a line
// starting with '#' as a comment or a header) when it starts with '#'.
QString quoted(const QString& field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\n')) ||
                             field.contains(QLatin1Char('\r')) ||
                             field.startsWith(QLatin1Char('#'));
    if (!needsQuotes) {
        return field;
    }
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString row(const QStringList& fields, QChar separator, const QString& lineEnd)
{
    QStringList quotedFields;
    quotedFields.reserve(fields.size());
    for (const QString& field : fields) {
        quotedFields.append(quoted(field, separator));
    }
    return quotedFields.join(separator) + lineEnd;
}

QString time(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

QByteArray anki(const QList<WordListEntry>& entries)
{
    const QChar tab(QLatin1Char('\t'));
    const QString lineEnd(QLatin1Char('\n'));
    QString text = QStringLiteral("#separator:tab\n"
                                  "#html:false\n"
                                  "#columns:Front\tBack\n"
                                  "#tags:vellumora\n");
    for (const WordListEntry& entry : entries) {
        text += row({front(entry), back(entry)}, tab, lineEnd);
    }
    return text.toUtf8();
}

QByteArray csv(const QList<WordListEntry>& entries)
{
    const QChar comma(QLatin1Char(','));
    const QString lineEnd(QStringLiteral("\r\n"));
    // A byte order mark, so that spreadsheets read the file as UTF-8 rather than guess.
    QString text(QChar(0xfeff));
    text += row({QStringLiteral("Front"), QStringLiteral("Back"), QStringLiteral("Language"),
                 QStringLiteral("Lookups"), QStringLiteral("First lookup"),
                 QStringLiteral("Last lookup"), QStringLiteral("Starred")},
                comma, lineEnd);
    for (const WordListEntry& entry : entries) {
        text += row({front(entry), back(entry), rawValue(entry.lang),
                     QString::number(entry.lookupCount), time(entry.firstLookedUp),
                     time(entry.lastLookedUp),
                     entry.starred ? QStringLiteral("yes") : QStringLiteral("no")},
                    comma, lineEnd);
    }
    return text.toUtf8();
}

} // namespace

QByteArray exportCards(const QList<WordListEntry>& entries, CardExportFormat format)
{
    switch (format) {
    case CardExportFormat::anki: return anki(entries);
    case CardExportFormat::csv: return csv(entries);
    }
    return {};
}

} // namespace vellumora
