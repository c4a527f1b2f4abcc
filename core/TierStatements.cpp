#include "core/TierStatements.h"

#include "core/DictionaryFormat.h"

#include <QList>

namespace vellumora::statements {

namespace {

const QString columns = QStringLiteral("SELECT ") + format::lookupColumns + QLatin1Char('\n');
const QString order = QStringLiteral("\nORDER BY max_score DESC, written_rep\n");

QString tierStatement(const char* condition)
{
    return columns + QStringLiteral("FROM lookup\n") + QString::fromUtf8(condition) + order +
           QStringLiteral("LIMIT ?2");
}

// Keys in score order (`rank`: the numbering of the table read first, so that no sort is
// needed), joined to their entries, read until the limit; the outer query applies the tiers'
// order to what the inner one kept.
QString rankedStatement(const char* from, const char* condition, const char* rank)
{
    return columns +
           QStringLiteral("FROM (SELECT e.lang, e.written_rep, e.trans_list, "
                          "e.max_score, e.rel_importance\n") +
           QString::fromUtf8(from) + QStringLiteral("\nJOIN entry AS e ON e.id = k.id\n") +
           QString::fromUtf8(condition) + QStringLiteral("\nORDER BY ") + QString::fromUtf8(rank) +
           QStringLiteral("\nLIMIT ?2)") + order;
}

// Long keys need only enough pieces to be rare; the LIKE condition checks the rest.
constexpr qsizetype maxPieces = 12;
// Past this a key is no word but pasted text, whose LIKE pattern SQLite may refuse as too
// complex; that refusal must not be taken for a damaged index.
constexpr qsizetype maxIndexedKeyLength = 256;

} // namespace

const QString exact = tierStatement("WHERE fold = ?1");
const QString prefix = tierStatement("WHERE fold >= ?1 AND fold < CAST(?1 || X'FF' AS TEXT)");
const QString substring = tierStatement("WHERE fold LIKE ?1 ESCAPE '\\'");

const QString suggestedEntries =
    tierStatement("WHERE fold IN (SELECT value FROM json_each(:keys))");
const QString keysOfLengthWithPrefix =
    QStringLiteral("SELECT DISTINCT fold FROM entry_key\n"
                   "WHERE fold >= ?1 AND fold < CAST(?1 || X'FF' AS TEXT) "
                   "AND length(fold) BETWEEN :shortest AND :longest");

const QString prefixDensity =
    QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM entry_key\n"
                   "WHERE fold >= ?1 AND fold < CAST(?1 || X'FF' AS TEXT) LIMIT ?2)");
const QString rankedPrefix =
    rankedStatement("FROM entry_key AS k NOT INDEXED",
                    "WHERE k.fold >= ?1 AND k.fold < CAST(?1 || X'FF' AS TEXT)", "k.rowid");
const QString indexedSubstring =
    rankedStatement("FROM key_trigram AS t JOIN entry_key AS k ON k.rowid = t.rowid",
                    "WHERE key_trigram MATCH ?3 AND k.fold LIKE ?1 ESCAPE '\\'", "t.rowid");

namespace {

QString formStatement(const char* condition)
{
    return QStringLiteral("SELECT e.lang, e.written_rep, f.form\n"
                          "FROM entry_form AS f JOIN entry AS e ON e.id = f.id\n") +
           QString::fromUtf8(condition) + QStringLiteral("\nORDER BY length(f.fold), f.fold");
}

} // namespace

const QString exactForms = formStatement("WHERE f.fold = ?1");
const QString prefixForms =
    formStatement("WHERE f.fold >= ?1 AND f.fold < CAST(?1 || X'FF' AS TEXT)");
const QString substringForms = formStatement("WHERE f.fold LIKE ?1 ESCAPE '\\'");
const QString indexedSubstringForms = QStringLiteral(
    "SELECT e.lang, e.written_rep, f.form\n"
    "FROM (SELECT k.fold, k.id, t.rowid AS rank\n"
    "FROM key_trigram AS t JOIN entry_key AS k ON k.rowid = t.rowid\n"
    "WHERE key_trigram MATCH ?3 AND k.fold LIKE ?1 ESCAPE '\\'\n"
    "ORDER BY t.rowid\n"
    "LIMIT ?2) AS k\n"
    "JOIN entry_form AS f ON f.fold = k.fold AND f.id = k.id JOIN entry AS e ON e.id = k.id\n"
    "ORDER BY k.rank");

QString likePattern(const QString& key)
{
    QString pattern;
    pattern.reserve(key.size() + 8);
    pattern += QLatin1Char('%');
    for (const QChar c : key) {
        if (c == u'\\' || c == u'%' || c == u'_') {
            pattern += QLatin1Char('\\');
        }
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

std::optional<QString> trigramQuery(const QString& key)
{
    // The index counts characters as code points; a NUL would end the query text early.
    const QList<uint> characters = key.toUcs4();
    if (characters.size() < 3 || characters.size() > maxIndexedKeyLength ||
        characters.contains(0u)) {
        return std::nullopt;
    }
    // Pieces that do not overlap cover the whole key; the last one reaches its end.
    QList<qsizetype> starts;
    for (qsizetype start = 0; start + 3 <= characters.size(); start += 3) {
        starts.append(start);
    }
    if (starts.back() + 3 < characters.size()) {
        starts.append(characters.size() - 3);
    }
    const qsizetype step = (starts.size() + maxPieces - 1) / maxPieces;
    QString query;
    for (qsizetype i = 0; i < starts.size(); i += step) {
        if (!query.isEmpty()) {
            query += QLatin1Char(' ');
        }
        query += QLatin1Char('"');
        const QString piece = QString::fromUcs4(
            reinterpret_cast<const char32_t*>(characters.constData() + starts[i]), 3);
        for (const QChar c : piece) {
            if (c == u'"') {
                query += QLatin1Char('"');
            }
            query += c;
        }
        query += QLatin1Char('"');
    }
    return query;
}

} // namespace vellumora::statements
