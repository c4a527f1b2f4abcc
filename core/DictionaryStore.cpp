#include "core/DictionaryStore.h"

#include "base/log/Log.h"
#include "base/resources/Resources.h"
#include "core/SearchKeys.h"
#include "core/SpellingNeighbours.h"
#include "core/TextEquality.h"
#include "core/TierStatements.h"
#include "core/WrittenForm.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

// The query is the user's, and stays private in the log.
void logTierFailure(const QString& query, const SQLiteDatabase::QueryError& error)
{
    logger.error("Lookup tier failed for '%s': %s", log::PrivateText{query}, error.description());
}

// A prefix shared by at least this many keys is read in score order: a list's worth of its
// matches then comes within the first few thousand keys, sooner than sorting them all.
constexpr int commonPrefixKeys = 2500;

// Prefixes shorter than this find words through their own beginning only, not through the
// beginnings of their inflected forms.
constexpr qsizetype shortestFormPrefix = 4;

// A query that matched nothing gets at most this many suggestions: a reader picks from a few.
constexpr int suggestionLimit = 8;

enum class Tier { exact, prefix, substring };

// Whether the headword's own key meets the tier's condition; where it does not, the row was
// found through one of the headword's inflected forms.
bool headwordMatches(Tier tier, const QString& key, const QString& headword)
{
    const QString fold = foldKey(headword);
    switch (tier) {
    case Tier::exact: return fold == key;
    case Tier::prefix: return fold.startsWith(key);
    case Tier::substring: return fold.contains(key);
    }
    return true;
}

// A result that a tier found through an inflected form, and what the tier looked for.
struct FoundThroughForm {
    qsizetype index;
    Tier tier;
    QString key;
};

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

    // Returns where the rows that were appended now stand. Rows that `accepts` refuses are
    // skipped as if they had not come.
    QList<qsizetype> merge(const std::vector<SQLiteDatabase::Row>& rows,
                           const std::function<bool(const SQLiteDatabase::Row&)>& accepts = {})
    {
        QList<qsizetype> appended;
        for (const SQLiteDatabase::Row& row : rows) {
            if (isFull()) {
                break;
            }
            if (accepts && !accepts(row)) {
                continue;
            }
            SeenKey key(row.lang, row.headword);
            if (m_seen.contains(key)) {
                continue;
            }
            const std::optional<DictionaryLanguage> language = dictionaryLanguage(row.lang);
            if (!language) {
                // The headword found tells what the user looked up.
                logger.error("Skipping row with unknown lang '%s' for headword '%s'.", row.lang,
                             log::PrivateText{row.headword});
                continue;
            }
            m_seen.insert(std::move(key));
            appended.append(m_results.size());
            m_results.append(LookupResult{*language, row.headword, splitTranslations(row.transList),
                                          row.maxScore, row.relImportance});
        }
        return appended;
    }

    [[nodiscard]] LookupResult& operator[](qsizetype index) { return m_results[index]; }

    // Puts the results from `first` up to `last` in the order the query's writing asks for.
    void regroup(qsizetype first, qsizetype last, const WrittenForm& writtenForm,
                 WrittenForm::Comparison comparison)
    {
        writtenForm.regroup(m_results.begin() + first, m_results.begin() + last, comparison);
    }

    QList<LookupResult> results() && { return std::move(m_results); }

    // Puts `results` that the list does not hold yet at `position`, in order, while it has room.
    void insert(qsizetype position, const QList<LookupResult>& results)
    {
        for (const LookupResult& result : results) {
            if (isFull()) {
                return;
            }
            SeenKey key(rawValue(result.lang), result.headword);
            if (m_seen.contains(key)) {
                continue;
            }
            m_seen.insert(std::move(key));
            m_results.insert(position++, result);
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

// Tells each result found through an inflected form which form that was.
void nameForms(const SQLiteDatabase& database, const QString& query,
               const std::vector<FoundThroughForm>& throughForms, ResultMerger& merger,
               bool usesSearchIndex, int rowLimit,
               const std::function<void(const QString&)>& observe)
{
    // One statement per tier and key, however many results it found through forms.
    QSet<std::pair<int, QString>> asked;
    for (const FoundThroughForm& found : throughForms) {
        if (asked.contains({int(found.tier), found.key})) {
            continue;
        }
        asked.insert({int(found.tier), found.key});
        // A substring is looked for among the keys that hold its trigrams where it has any.
        const std::optional<QString> match = found.tier == Tier::substring && usesSearchIndex
                                                 ? statements::trigramQuery(found.key)
                                                 : std::nullopt;
        const QString& sql = found.tier == Tier::exact    ? statements::exactForms
                             : found.tier == Tier::prefix ? statements::prefixForms
                             : match                      ? statements::indexedSubstringForms
                                                          : statements::substringForms;
        const QString parameter =
            found.tier == Tier::substring ? statements::likePattern(found.key) : found.key;
        observe(sql);
        std::vector<QStringList> forms;
        try {
            forms = database.fetchTexts(sql, [&](sqlite3_stmt* statement) {
                bindText(statement, 1, parameter);
                if (match) {
                    bindText(statement, 2, *match);
                    sqlite3_bind_int(statement, 3, rowLimit);
                }
            });
        } catch (const SQLiteDatabase::QueryError& error) {
            logTierFailure(query, error);
            continue;
        }
        for (const FoundThroughForm& other : throughForms) {
            if (other.tier != found.tier || other.key != found.key) {
                continue;
            }
            LookupResult& result = merger[other.index];
            const QString lang = rawValue(result.lang);
            for (const QStringList& form : forms) {
                if (form.size() == 3 && form[0] == lang && form[1] == result.headword) {
                    result.matchedForm = form[2];
                    break;
                }
            }
        }
    }
}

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
    , m_hasForms(hasTable(m_backend, statements::formsPresence, 1))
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

bool DictionaryStore::hasSearchIndex(const Backend& backend)
{
    return hasTable(backend, statements::indexPresence, 3);
}

bool DictionaryStore::hasTable(const Backend& backend, const QString& presence, qint64 expected)
{
    const auto* database = std::get_if<SQLiteDatabase>(&backend);
    if (database == nullptr) {
        return false;
    }
    try {
        return database->fetchInteger(presence) == expected;
    } catch (const SQLiteDatabase::QueryError& error) {
        logger.error("Cannot tell what the dictionary holds beside its lookup table: %s",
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
    // ?1 is the key or its pattern, ?2 the row limit and ?3, where given, the trigram query.
    const auto binder = [this](const QString& parameter, const std::optional<QString>& match) {
        return [this, &parameter, &match](sqlite3_stmt* statement) {
            bindText(statement, 1, parameter);
            // Each statement may return a whole list's worth: rows of headwords already held
            // are dropped while merging and must not crowd out new ones.
            sqlite3_bind_int(statement, 2, rowLimit(m_resultLimit));
            if (match) {
                bindText(statement, 3, *match);
            }
        };
    };
    std::vector<FoundThroughForm> throughForms;
    // Returns false, having logged why, when the statement failed.
    const auto run = [&](Tier tier, const QString& key, const QString& sql,
                         const QString& parameter,
                         const std::optional<QString>& match = std::nullopt) {
        observe(sql);
        try {
            // A short beginning of a word lists the words that begin so, not every word with a
            // form that does ("ha" is no way to look up helfen, whose past is "half").
            const bool formsBeginTooShort =
                m_hasForms && tier == Tier::prefix && key.size() < shortestFormPrefix;
            const auto accepts = [&](const SQLiteDatabase::Row& row) {
                return !formsBeginTooShort || headwordMatches(tier, key, row.headword);
            };
            for (const qsizetype index :
                 merger.merge(database.fetchRows(sql, binder(parameter, match)), accepts)) {
                // A row accepted only because it begins so needs no second look.
                if (m_hasForms && !formsBeginTooShort &&
                    !headwordMatches(tier, key, merger[index].headword)) {
                    throughForms.push_back({index, tier, key});
                }
            }
            return true;
        } catch (const SQLiteDatabase::QueryError& error) {
            logTierFailure(query, error);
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
            logTierFailure(query, error);
            stopUsingIndex();
            return false;
        }
    };

    for (const QString& key : keys) {
        if (!token.isCancelled()) {
            run(Tier::exact, key, statements::exact, key);
        }
    }
    const qsizetype exactMatches = merger.count();
    if (!merger.isFull() && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (merger.isFull() || token.isCancelled()) {
                continue;
            }
            if (m_usesSearchIndex && isCommonPrefix(key)) {
                if (run(Tier::prefix, key, statements::rankedPrefix, key)) {
                    continue;
                }
                stopUsingIndex();
            }
            run(Tier::prefix, key, statements::prefix, key);
        }
    }
    const qsizetype beforeSubstrings = merger.count();
    if (merger.count() < m_substringThreshold && !token.isCancelled()) {
        for (const QString& key : keys) {
            if (merger.isFull() || token.isCancelled()) {
                continue;
            }
            const QString pattern = statements::likePattern(key);
            if (m_usesSearchIndex) {
                if (const std::optional<QString> match = statements::trigramQuery(key)) {
                    if (run(Tier::substring, key, statements::indexedSubstring, pattern, match)) {
                        continue;
                    }
                    stopUsingIndex();
                }
            }
            run(Tier::substring, key, statements::substring, pattern);
        }
    }
    if (!throughForms.empty() && !token.isCancelled()) {
        nameForms(database, query, throughForms, merger, m_usesSearchIndex, rowLimit(m_resultLimit),
                  [this](const QString& sql) { observe(sql); });
    }
    // Within each of the first two tiers the word as the user wrote it comes first. Done last,
    // once nothing refers to results by their place.
    const WrittenForm writtenForm(QStringView(query).trimmed());
    merger.regroup(0, exactMatches, writtenForm, WrittenForm::Comparison::whole);
    merger.regroup(exactMatches, beforeSubstrings, writtenForm, WrittenForm::Comparison::beginning);
    // A word that finds little is often mistyped: the words one or two edits away come after
    // what the word itself begins, before what merely contains it. A word that finds nothing
    // gets them alone, as suggestions. Looking for them probes the key index hundreds of times,
    // which only the dictionary's own search index makes cheap. A long word that is itself a
    // headword is spelled as meant.
    const bool spelledAsMeant = exactMatches > 0 && spelling::allowedEdits(keys.front().size()) > 1;
    if (m_usesSearchIndex && merger.count() < m_substringThreshold && !spelledAsMeant &&
        !token.isCancelled() && spelling::isSuggestible(keys.front())) {
        const bool foundNothing = merger.count() == 0;
        merger.insert(beforeSubstrings, suggest(database, query, keys.front(), token));
        if (foundNothing && merger.count() > 0) {
            return {std::move(merger).results(), LookupOutcome::suggestions(query.trimmed())};
        }
    }
    return std::move(merger).reply();
}

int DictionaryStore::rowLimit(int results) const
{
    // An entry found through several of its forms comes once per form (haben through "habe",
    // "hast" and "hat" for "ha"): so many more rows leave room for a full list of entries.
    constexpr int rowsPerEntryWithForms = 4;
    return m_hasForms && results <= std::numeric_limits<int>::max() / rowsPerEntryWithForms
               ? results * rowsPerEntryWithForms
               : results;
}

void DictionaryStore::observe(const QString& sql) const
{
    if (m_statementObserver) {
        m_statementObserver(sql);
    }
}

QList<LookupResult> DictionaryStore::suggest(const SQLiteDatabase& database, const QString& query,
                                             const QString& key,
                                             const CancellationToken& token) const
{
    ResultMerger merger(std::min(m_resultLimit, suggestionLimit));
    // Closer spellings first, each group best first.
    const auto suggestAmong = [&](const QStringList& keys) {
        if (keys.isEmpty() || merger.isFull() || token.isCancelled()) {
            return;
        }
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
        observe(statements::suggestedEntries);
        try {
            merger.merge(
                database.fetchRows(statements::suggestedEntries, [&](sqlite3_stmt* statement) {
                    bindText(statement, 1, list);
                    sqlite3_bind_int(statement, 2, rowLimit(suggestionLimit));
                }));
        } catch (const SQLiteDatabase::QueryError& error) {
            logTierFailure(query, error);
        }
    };
    suggestAmong(spelling::oneEditVariants(key));

    // Two edits reach too many texts to list them; the keys that begin as typed and are about
    // as long are few enough to measure one by one.
    const int edits = spelling::allowedEdits(key.size());
    if (edits >= 2 && !merger.isFull() && !token.isCancelled()) {
        QStringList twoEditsAway;
        observe(statements::keysOfLengthWithPrefix);
        try {
            const std::vector<QStringList> candidates = database.fetchTexts(
                statements::keysOfLengthWithPrefix, [&](sqlite3_stmt* statement) {
                    bindText(statement, 1, key.first(2));
                    sqlite3_bind_int64(statement, 2, key.size() - edits);
                    sqlite3_bind_int64(statement, 3, key.size() + edits);
                });
            for (const QStringList& candidate : candidates) {
                if (spelling::editDistance(key, candidate.front(), edits) == edits) {
                    twoEditsAway.append(candidate.front());
                }
            }
        } catch (const SQLiteDatabase::QueryError& error) {
            logTierFailure(query, error);
        }
        suggestAmong(twoEditsAway);
    }
    return std::move(merger).results();
}

} // namespace vellumora
