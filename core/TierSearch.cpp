#include "core/TierSearch.h"

#include "base/log/Log.h"
#include "core/FormNaming.h"
#include "core/ResultMerger.h"
#include "core/SearchKeys.h"
#include "core/SpellingNeighbours.h"
#include "core/SpellingSuggestions.h"
#include "core/StatementRunner.h"
#include "core/TierQuery.h"
#include "core/TierStatements.h"
#include "core/WrittenForm.h"

#include <utility>
#include <vector>

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

// A prefix shared by at least this many keys is read in score order: a list's worth of its
// matches then comes within the first few thousand keys, sooner than sorting them all.
constexpr int commonPrefixKeys = 2500;

// Prefixes shorter than this find words through their own beginning only, not through the
// beginnings of their inflected forms.
constexpr qsizetype shortestFormPrefix = 4;

} // namespace

// One lookup: the tiers it runs in turn, and what they found so far.
class TierLookup {
public:
    TierLookup(TierSearch& search, const QString& query, const QStringList& keys,
               const CancellationToken& token)
        : m_search(search)
        , m_settings(search.m_settings)
        , m_query(query)
        , m_keys(keys)
        , m_token(token)
        , m_statements(search.m_database, search.m_observer, query)
        , m_merger(m_settings.resultLimit)
    {
    }

    LookupReply run()
    {
        for (const QString& key : m_keys) {
            if (!m_token.isCancelled()) {
                search(queryFor(Tier::exact, key, false));
            }
        }
        const qsizetype exactMatches = m_merger.count();
        if (!m_merger.isFull() && !m_token.isCancelled()) {
            for (const QString& key : m_keys) {
                if (!m_merger.isFull() && !m_token.isCancelled()) {
                    searchPrefix(key);
                }
            }
        }
        const qsizetype beforeSubstrings = m_merger.count();
        if (m_merger.count() < m_settings.substringFallbackThreshold && !m_token.isCancelled()) {
            for (const QString& key : m_keys) {
                if (!m_merger.isFull() && !m_token.isCancelled()) {
                    searchSubstring(key);
                }
            }
        }
        if (!m_throughForms.empty() && !m_token.isCancelled()) {
            nameForms(m_statements, m_throughForms, m_merger, m_settings.usesSearchIndex,
                      rowLimit(m_settings.resultLimit, m_settings.hasForms));
        }
        // Within each of the first two tiers the word as the user wrote it comes first. Done
        // last, once nothing refers to results by their place.
        const WrittenForm writtenForm(QStringView(m_query).trimmed());
        m_merger.regroup(0, exactMatches, writtenForm, WrittenForm::Comparison::whole);
        m_merger.regroup(exactMatches, beforeSubstrings, writtenForm,
                         WrittenForm::Comparison::beginning);
        // A word that finds little is often mistyped: the words one or two edits away come after
        // what the word itself begins, before what merely contains it. A word that finds nothing
        // gets them alone, as suggestions. Looking for them probes the key index hundreds of
        // times, which only the dictionary's own search index makes cheap. A long word that is
        // itself a headword is spelled as meant.
        const QString& firstKey = m_keys.front();
        const bool spelledAsMeant = exactMatches > 0 && spelling::allowedEdits(firstKey.size()) > 1;
        if (m_settings.usesSearchIndex &&
            m_merger.count() < m_settings.substringFallbackThreshold && !spelledAsMeant &&
            !m_token.isCancelled() && spelling::isSuggestible(firstKey)) {
            const bool foundNothing = m_merger.count() == 0;
            m_merger.insert(beforeSubstrings,
                            suggestSpellings(m_statements, firstKey, m_settings.resultLimit,
                                             m_settings.hasForms, m_token));
            if (foundNothing && m_merger.count() > 0) {
                return {std::move(m_merger).results(),
                        LookupOutcome::suggestions(m_query.trimmed())};
            }
        }
        return std::move(m_merger).reply();
    }

private:
    [[nodiscard]] TierQuery queryFor(Tier tier, const QString& key, bool throughIndex) const
    {
        // Each statement may return a whole list's worth: rows of headwords already held are
        // dropped while merging and must not crowd out new ones.
        return {tier, key, rowLimit(m_settings.resultLimit, m_settings.hasForms), throughIndex};
    }

    void searchPrefix(const QString& key)
    {
        if (m_settings.usesSearchIndex && isCommonPrefix(key)) {
            if (search(queryFor(Tier::prefix, key, true))) {
                return;
            }
            m_search.stopUsingIndex();
        }
        search(queryFor(Tier::prefix, key, false));
    }

    void searchSubstring(const QString& key)
    {
        if (m_settings.usesSearchIndex) {
            // A substring is looked for among the keys that hold its trigrams where it has any.
            const TierQuery indexed = queryFor(Tier::substring, key, true);
            if (indexed.readsIndex()) {
                if (search(indexed)) {
                    return;
                }
                m_search.stopUsingIndex();
            }
        }
        search(queryFor(Tier::substring, key, false));
    }

    [[nodiscard]] bool isCommonPrefix(const QString& key)
    {
        const std::optional<qint64> keys =
            m_statements.count(Statement(statements::prefixDensity)
                                   .bindText(statements::parameter::key, key)
                                   .bindInt(statements::parameter::rowLimit, commonPrefixKeys));
        if (!keys) {
            m_search.stopUsingIndex();
            return false;
        }
        return *keys >= commonPrefixKeys;
    }

    // Merges the rows of the query; returns false, having logged why, when its statement failed.
    bool search(const TierQuery& query)
    {
        const std::optional<std::vector<SQLiteDatabase::Row>> rows =
            m_statements.rows(query.rows());
        if (!rows) {
            return false;
        }
        const Tier tier = query.tier();
        const QString& key = query.key();
        // A short beginning of a word lists the words that begin so, not every word with a form
        // that does ("ha" is no way to look up helfen, whose past is "half").
        const bool formsBeginTooShort =
            m_settings.hasForms && tier == Tier::prefix && key.size() < shortestFormPrefix;
        const auto accepts = [&](const SQLiteDatabase::Row& row) {
            return !formsBeginTooShort || headwordMatches(tier, key, row.headword);
        };
        for (const qsizetype index : m_merger.merge(*rows, accepts)) {
            // A row accepted only because it begins so needs no second look.
            if (m_settings.hasForms && !formsBeginTooShort &&
                !headwordMatches(tier, key, m_merger[index].headword)) {
                m_throughForms.push_back({index, tier, key});
            }
        }
        return true;
    }

    TierSearch& m_search;
    const TierSearch::Settings& m_settings;
    const QString& m_query;
    const QStringList& m_keys;
    const CancellationToken& m_token;
    const StatementRunner m_statements;
    ResultMerger m_merger;
    std::vector<FoundThroughForm> m_throughForms;
};

TierSearch::TierSearch(SQLiteDatabase database, Settings settings, StatementObserver observer)
    : m_database(std::move(database))
    , m_settings(settings)
    , m_observer(std::move(observer))
{
}

LookupReply TierSearch::lookup(const QString& query, const CancellationToken& token)
{
    const QStringList keys = searchKeys(QStringView(query).trimmed());
    if (keys.isEmpty()) {
        return {{}, LookupOutcome::noMatch()};
    }
    return TierLookup(*this, query, keys, token).run();
}

void TierSearch::stopUsingIndex()
{
    m_settings.usesSearchIndex = false;
    logger.error("The dictionary's search index failed; lookups read every key from now on.");
}

} // namespace vellumora
