#include "core/DictionaryStore.h"

#include "core/SearchKeys.h"
#include "core/TextEquality.h"
#include "core/TierStatements.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

// A prefix shared by at least this many keys is read in score order: a list's worth of its
// matches then comes within the first few thousand keys, sooner than sorting them all.
constexpr int commonPrefixKeys = 2500;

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
    : DictionaryStore(resultLimit, substringFallbackThreshold, openBackend(std::nullopt),
                      SearchIndexUse::whereAvailable)
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold,
                                 const QString& databasePath, SearchIndexUse indexUse)
    : DictionaryStore(resultLimit, substringFallbackThreshold, openBackend(databasePath), indexUse)
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold, Backend backend,
                                 SearchIndexUse indexUse)
    : m_backend(std::move(backend))
    , m_resultLimit(std::max(resultLimit, 1))
    , m_substringThreshold(std::max(substringFallbackThreshold, 0))
    , m_usesSearchIndex(indexUse == SearchIndexUse::whereAvailable && hasSearchIndex(m_backend))
{
}

DictionaryStore::~DictionaryStore() = default;

DictionaryStore::Backend DictionaryStore::openBackend(const std::optional<QString>& databasePath)
{
    const std::optional<QString> path =
        databasePath ? databasePath : resources::locate(resourceName);
    if (!path) {
        return Unavailable{QStringLiteral("Dictionary.sqlite3 was not found in the main bundle.")};
    }
    auto opened = openDatabase(*path);
    if (auto* reason = std::get_if<QString>(&opened)) {
        return Unavailable{std::move(*reason)};
    }
    return std::move(std::get<SQLiteDatabase>(opened));
}

bool DictionaryStore::hasSearchIndex(const Backend& backend)
{
    const auto* database = std::get_if<SQLiteDatabase>(&backend);
    if (database == nullptr) {
        return false;
    }
    try {
        return database->fetchInteger(statements::indexPresence) == 3;
    } catch (const SQLiteDatabase::QueryError& error) {
        logger.error("Cannot tell whether the dictionary has a search index: %s",
                     error.description());
        return false;
    }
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

LookupReply DictionaryStore::performLookup(const QString& query, const CancellationToken& token)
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
    const auto observe = [this](const QString& sql) {
        if (m_statementObserver) {
            m_statementObserver(sql);
        }
    };
    // ?1 is the key or its pattern, ?2 the row limit and ?3, where given, the trigram query.
    const auto binder = [this](const QString& parameter, const std::optional<QString>& match) {
        return [this, &parameter, &match](sqlite3_stmt* statement) {
            bindText(statement, 1, parameter);
            // Each statement may return a whole list's worth: rows of headwords already held
            // are dropped while merging and must not crowd out new ones.
            sqlite3_bind_int(statement, 2, m_resultLimit);
            if (match) {
                bindText(statement, 3, *match);
            }
        };
    };
    // Returns false, having logged why, when the statement failed.
    const auto run = [&](const QString& sql, const QString& parameter,
                         const std::optional<QString>& match = std::nullopt) {
        observe(sql);
        try {
            merger.merge(database.fetchRows(sql, binder(parameter, match)));
            return true;
        } catch (const SQLiteDatabase::QueryError& error) {
            logger.error("Lookup tier failed for '%s': %s", query, error.description());
            return false;
        }
    };
    // A failing index is a damaged file: it is not asked again, and the tier reads `lookup`.
    const auto stopUsingIndex = [this] {
        m_usesSearchIndex = false;
        logger.error("The dictionary's search index failed; lookups read every key from now on.");
    };
    const auto isCommonPrefix = [&](const QString& key) {
        observe(statements::prefixDensity);
        try {
            return database.fetchInteger(statements::prefixDensity,
                                         [&key](sqlite3_stmt* statement) {
                                             bindText(statement, 1, key);
                                             sqlite3_bind_int(statement, 2, commonPrefixKeys);
                                         }) >= commonPrefixKeys;
        } catch (const SQLiteDatabase::QueryError& error) {
            logger.error("Lookup tier failed for '%s': %s", query, error.description());
            stopUsingIndex();
            return false;
        }
    };

    for (const QString& key : keys) {
        if (!token.isCancelled()) {
            run(statements::exact, key);
        }
    }
    if (!merger.isFull() && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (merger.isFull() || token.isCancelled()) {
                continue;
            }
            if (m_usesSearchIndex && isCommonPrefix(key)) {
                if (run(statements::rankedPrefix, key)) {
                    continue;
                }
                stopUsingIndex();
            }
            run(statements::prefix, key);
        }
    }
    if (merger.count() < m_substringThreshold && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (merger.isFull() || token.isCancelled()) {
                continue;
            }
            const QString pattern = statements::likePattern(key);
            if (m_usesSearchIndex) {
                if (const std::optional<QString> match = statements::trigramQuery(key)) {
                    if (run(statements::indexedSubstring, pattern, match)) {
                        continue;
                    }
                    stopUsingIndex();
                }
            }
            run(statements::substring, pattern);
        }
    }
    return std::move(merger).reply();
}

} // namespace vellumora
