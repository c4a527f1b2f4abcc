/*
 * Reads a list of words ordered by frequency and answers which rank a word has. The text holds
 * optional "#" lines, then "words: N", then exactly N words, one per line. load reads the file and
 * hands its text to parse, which throws FrequencyTableError at the first deviation, so a damaged
 * or shortened table is never returned in part. Words are lower-cased both when stored and when
 * looked up.
 */
#include "tools/FrequencyTable.h"

#include <QFile>
#include <algorithm>

namespace vellumora::dictionary {

namespace {

const QLatin1StringView countPrefix("words: ");

} // namespace

FrequencyTableError::FrequencyTableError(const QString& path, qint64 line, const QString& problem)
    : std::runtime_error((line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(problem)
                                   : QStringLiteral("%1: %2").arg(path, problem))
                             .toStdString())
{
}

FrequencyTable FrequencyTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FrequencyTableError(
            path, 0, QStringLiteral("cannot read the frequency table: %1").arg(file.errorString()));
    }
    return parse(QString::fromUtf8(file.readAll()), path);
}

FrequencyTable FrequencyTable::parse(QStringView text, const QString& path)
{
    if (text.isEmpty()) {
        throw FrequencyTableError(path, 0, QStringLiteral("the file is empty"));
    }
    FrequencyTable table;
    // Empty until the count line is read, which is how the loop tells the head of the file from
    // its words.
    std::optional<int> announced;
    qint64 lineNumber = 0;
    // A final line feed ends the last line; it does not start an empty one.
    const QStringView body = text.endsWith(u'\n') ? text.chopped(1) : text;
    for (const QStringView line : body.tokenize(u'\n')) {
        ++lineNumber;
        if (!announced) {
            // Comments are recognised only before the count; after it, a line starting with "#" is
            // read as a word.
            if (line.startsWith(u'#')) {
                continue;
            }
            bool isNumber = false;
            const int count =
                line.startsWith(countPrefix) ? line.sliced(countPrefix.size()).toInt(&isNumber) : 0;
            // A missing prefix, text that is no number and a number too large for int all leave
            // isNumber false; "words: 0" is caught by the second test.
            if (!isNumber || count <= 0) {
                throw FrequencyTableError(path, lineNumber,
                                          QStringLiteral("expected \"words: N\" with N > 0 before "
                                                         "the words, found \"%1\"")
                                              .arg(line));
            }
            announced = count;
            table.m_ranks.reserve(count);
            table.m_words.reserve(count);
            continue;
        }
        if (table.size() == *announced) {
            throw FrequencyTableError(
                path, lineNumber,
                QStringLiteral("more words than the %1 announced").arg(*announced));
        }
        // A carriage return counts as a space too, so word lines that end in CR LF are refused.
        const bool hasSpace =
            std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
        if (line.isEmpty() || hasSpace) {
            throw FrequencyTableError(
                path, lineNumber,
                QStringLiteral("expected one word without spaces, found \"%1\"").arg(line));
        }
        const QString word = line.toString().toLower();
        // Compared after lower-casing, so "Weg" and "weg" in one table clash.
        if (table.m_ranks.contains(word)) {
            throw FrequencyTableError(path, lineNumber,
                                      QStringLiteral("\"%1\" is listed twice").arg(word));
        }
        table.m_words.append(word);
        table.m_ranks.insert(word, table.size());
    }
    if (!announced) {
        throw FrequencyTableError(path, lineNumber,
                                  QStringLiteral("no \"words: N\" line: the file is cut short"));
    }
    if (table.size() < *announced) {
        throw FrequencyTableError(path, lineNumber,
                                  QStringLiteral("the file ends after %1 of the %2 words it "
                                                 "announces: it is cut short")
                                      .arg(table.size())
                                      .arg(*announced));
    }
    return table;
}

std::optional<int> FrequencyTable::rank(QStringView word) const
{
    // Has to match the lower-casing in parse, or capitalised words would not be found. An unlisted
    // word gives no rank, not a rank of 0.
    const auto found = m_ranks.constFind(word.toString().toLower());
    if (found == m_ranks.cend()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace vellumora::dictionary
