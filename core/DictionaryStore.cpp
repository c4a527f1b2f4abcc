#include "core/DictionaryStore.h"

#include "core/SearchKeys.h"
#include "core/TextEquality.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

QString tierStatement(const char* condition)
{
    return QStringLiteral("SELECT lang, written_rep, trans_list, max_score, rel_importance\n"
                          "FROM lookup\n") +
           QString::fromUtf8(condition) +
           QStringLiteral("\nORDER BY max_score DESC, written_rep\nLIMIT ?2");
}

const QString exactStatement = tierStatement("WHERE fold = ?1");
const QString prefixStatement =
    tierStatement("WHERE fold >= ?1 AND fold < CAST(?1 || X'FF' AS TEXT)");
const QString substringStatement = tierStatement("WHERE fold LIKE ?1 ESCAPE '\\'");

// "%key%", with the key's own "\", "%" and "_" escaped so they match literally.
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

// A headword in a language, compared as users compare text.
struct SeenKey {
    QString lang;
    QString headword;

    SeenKey(const QString& rawLang, const QString& rowHeadword)
        : lang(canonicalText(rawLang))
        , headword(canonicalText(rowHeadword))
    {
    }
    friend bool operator==(const SeenKey&, const SeenKey&) = default;
};

size_t qHash(const SeenKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.lang, key.headword);
}

// Appends rows in the order they come, the first row of a language and headword winning.
class ResultMerger {
public:
    explicit ResultMerger(int limit)
        : m_limit(limit)
    {
    }

    [[nodiscard]] qsizetype count() const noexcept { return m_results.size(); }
    [[nodiscard]] bool isFull() const noexcept { return m_results.size() >= m_limit; }

    void merge(const std::vector<SQLiteDatabase::Row>& rows)
    {
        for (const SQLiteDatabase::Row& row : rows) {
            if (isFull()) {
                return;
            }
            SeenKey key(row.lang, row.headword);
            if (m_seen.contains(key)) {
                continue;
            }
            const std::optional<DictionaryLanguage> language = dictionaryLanguage(row.lang);
            if (!language) {
                logger.error("Skipping row with unknown lang '%s' for headword '%s'.", row.lang,
                             row.headword);
                continue;
            }
            m_seen.insert(std::move(key));
            m_results.append(LookupResult{*language, row.headword, splitTranslations(row.transList),
                                          row.maxScore, row.relImportance});
        }
    }

    LookupReply reply() &&
    {
        if (m_results.isEmpty()) {
            return {{}, LookupOutcome::noMatch()};
        }
        return {std::move(m_results), LookupOutcome::matched()};
    }

private:
    int m_limit;
    QList<LookupResult> m_results;
    QSet<SeenKey> m_seen;
};

} // namespace

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold)
    : DictionaryStore(resultLimit, substringFallbackThreshold, openBackend(std::nullopt))
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold,
                                 const QString& databasePath)
    : DictionaryStore(resultLimit, substringFallbackThreshold, openBackend(databasePath))
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold, Backend backend)
    : m_backend(std::move(backend))
    , m_resultLimit(std::max(resultLimit, 1))
    , m_substringThreshold(std::max(substringFallbackThreshold, 0))
{
}

DictionaryStore::~DictionaryStore() = default;

DictionaryStore::Backend DictionaryStore::openBackend(const std::optional<QString>& databasePath)
{
    const std::optional<QString> path =
        databasePath ? databasePath : resources::locate(resourceName);
    if (!path) {
        return Unavailable{
            QStringLiteral("%1 was not found in %2.")
                .arg(resourceName, resources::searchedFolders().join(QStringLiteral(" or ")))};
    }
    auto opened = openDatabase(*path);
    if (auto* reason = std::get_if<QString>(&opened)) {
        return Unavailable{std::move(*reason)};
    }
    return std::move(std::get<SQLiteDatabase>(opened));
}

void DictionaryStore::setStatementObserver(StatementObserver observer)
{
    m_statementObserver = std::move(observer);
}

void DictionaryStore::lookup(const QString& query, const CancellationToken& token,
                             Completion completion)
{
    m_executor.submit([this, query, token, completion = std::move(completion)] {
        completion(performLookup(query, token));
    });
}

LookupReply DictionaryStore::performLookup(const QString& query,
                                           const CancellationToken& token) const
{
    if (const auto* unavailable = std::get_if<Unavailable>(&m_backend)) {
        return {{}, LookupOutcome::unavailable(unavailable->reason)};
    }
    const SQLiteDatabase& database = std::get<SQLiteDatabase>(m_backend);

    const QStringList keys = searchKeys(QStringView(query).trimmed());
    if (keys.isEmpty()) {
        return {{}, LookupOutcome::noMatch()};
    }

    ResultMerger merger(m_resultLimit);
    const auto run = [&](const QString& sql, const QString& parameter) {
        if (m_statementObserver) {
            m_statementObserver(sql);
        }
        try {
            merger.merge(database.fetchRows(sql, [&](sqlite3_stmt* statement) {
                bindText(statement, 1, parameter);
                // Each statement may return a whole list's worth: rows of headwords already
                // held are dropped while merging and must not crowd out new ones.
                sqlite3_bind_int(statement, 2, m_resultLimit);
            }));
        } catch (const SQLiteDatabase::QueryError& error) {
            logger.error("Lookup tier failed for '%s': %s", query, error.description());
        }
    };

    for (const QString& key : keys) {
        if (!token.isCancelled()) {
            run(exactStatement, key);
        }
    }
    if (!merger.isFull() && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (!merger.isFull() && !token.isCancelled()) {
                run(prefixStatement, key);
            }
        }
    }
    if (merger.count() < m_substringThreshold && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (!merger.isFull() && !token.isCancelled()) {
                run(substringStatement, likePattern(key));
            }
        }
    }
    return std::move(merger).reply();
}

} // namespace vellumora
