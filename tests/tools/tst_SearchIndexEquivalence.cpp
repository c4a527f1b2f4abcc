#include "bench/QueryMix.h"
#include "core/DictionaryFile.h"
#include "core/SearchKeys.h"
#include "core/TierStatements.h"
#include "tests/support/TierRows.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using namespace vellumora;

namespace {

constexpr int limit = 50;

// Keys a user could make: the benchmark's queries, pieces of real keys, and keys with what LIKE
// patterns and full-text queries read as syntax.
QStringList mixedKeys(const std::vector<QString>& folds, QRandomGenerator& random)
{
    QStringList keys;
    for (const bench::QueryClass& queryClass : bench::queryMix()) {
        for (const QString& query : queryClass.queries) {
            keys += searchKeys(QStringView(query).trimmed());
        }
    }
    for (int i = 0; i < 1600; ++i) {
        const QList<uint> fold = folds[random.bounded(quint32(folds.size()))].toUcs4();
        const auto length = std::min<qsizetype>(1 + random.bounded(8), fold.size());
        const auto start = random.bounded(quint32(fold.size() - length + 1));
        keys.append(
            QString::fromUcs4(reinterpret_cast<const char32_t*>(fold.constData() + start), length));
    }
    keys += QStringList{
        u"%"_qs,     u"_"_qs,    u"\\"_qs,     u"\""_qs,        u"'"_qs,           u"50%"_qs,
        u"a_b"_qs,   u"\\n"_qs,  u"\"ab\""_qs, u"o'c"_qs,       u"rock'n'roll"_qs, u"and"_qs,
        u" and "_qs, u"or"_qs,   u"not"_qs,    u"near("_qs,     u"near(a b)"_qs,   u"*"_qs,
        u"ab*"_qs,   u"^ab"_qs,  u"fold:"_qs,  u"fold:haus"_qs, u"{fold}"_qs,      u"ä"_qs,
        u"ärger"_qs, u"ss"_qs,   u"ø"_qs,      u"é"_qs,         u"café"_qs,        u"ñ"_qs,
        u"ł"_qs,     u"ß"_qs,    u"日本"_qs,   u"\u00A0"_qs,    u"e"_qs,           u"sch"_qs,
        u"ung"_qs,   u"tion"_qs, u"en"_qs,     u"xq"_qs,        u"zzz"_qs,
    };
    return keys;
}

// The beginnings of real keys, one to four characters long: the prefixes that the score-ordered
// reading serves.
QStringList prefixKeys(const std::vector<QString>& folds, QRandomGenerator& random)
{
    QStringList keys;
    for (int i = 0; i < 2400; ++i) {
        keys.append(folds[random.bounded(quint32(folds.size()))].left(1 + random.bounded(4)));
    }
    return keys;
}

} // namespace

// On the dictionary the build made from the full word list, every statement that reads through
// the search index returns the rows of the statement it stands for.
class SearchIndexEquivalenceTest : public QObject {
    Q_OBJECT

private slots:
    void indexedStatementsGiveThePlainRows();
};

void SearchIndexEquivalenceTest::indexedStatementsGiveThePlainRows()
{
    const QString path = QStringLiteral(VELLUMORA_DEFAULT_DICTIONARY);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" was not built")));
    auto opened = openDatabase(path);
    const auto* database = std::get_if<SQLiteDatabase>(&opened);
    QVERIFY2(database != nullptr, qPrintable(database ? QString() : std::get<QString>(opened)));

    // Every key of the dictionary, read through the row type as its second column.
    std::vector<QString> folds;
    for (SQLiteDatabase::Row& row : database->fetchRows(
             QStringLiteral("SELECT lang, fold, '', NULL, NULL FROM lookup ORDER BY fold"))) {
        folds.push_back(std::move(row.headword));
    }
    QRandomGenerator random(20261216);
    const QStringList keys = mixedKeys(folds, random);
    const QStringList prefixes = prefixKeys(folds, random);

    QStringList differences;
    const auto compare = [&](const char* tier, const QString& key, const QString& plain,
                             const QString& indexed, const QString& parameter,
                             const std::optional<QString>& match = std::nullopt) {
        const std::optional<QString> difference = test::tierRowsDifference(
            test::tierRows(*database, plain, parameter, limit),
            test::tierRows(*database, indexed, parameter, limit, match), limit);
        if (difference) {
            differences.append(QStringLiteral("%1 '%2': %3").arg(tier, key, *difference));
        }
    };
    int substrings = 0;
    for (const QString& key : keys + prefixes) {
        compare("prefix", key, statements::prefix, statements::rankedPrefix, key);
    }
    // The plain substring statement reads every key: only the mixed keys are compared so.
    for (const QString& key : keys) {
        if (const std::optional<QString> match = statements::trigramQuery(key)) {
            ++substrings;
            compare("substring", key, statements::substring, statements::indexedSubstring,
                    statements::likePattern(key), match);
        }
    }
    qInfo("%lld keys compared as prefixes, %d as substrings",
          qlonglong(keys.size() + prefixes.size()), substrings);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(SearchIndexEquivalenceTest)

#include "tst_SearchIndexEquivalence.moc"
