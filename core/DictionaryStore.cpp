/*
 * Answers lookups on one worker thread from a backend chosen at construction. The public
 * constructors all end in the private one, which leaves m_backend holding either a TierSearch or
 * the reason there is none. lookup queues a task on m_executor, and that task runs performLookup
 * and hands its reply to the completion.
 */
#include "core/DictionaryStore.h"

#include "core/DictionaryFile.h"
#include "core/StoreInstrumentation.h"
#include "core/TierSearch.h"

#include <algorithm>
#include <utility>

namespace vellumora {

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold)
    : DictionaryStore(resultLimit, substringFallbackThreshold, std::nullopt, {})
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold,
                                 const QString& databasePath)
    : DictionaryStore(resultLimit, substringFallbackThreshold, databasePath, StoreInstrumentation{})
{
}

DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold,
                                 const QString& databasePath, StoreInstrumentation instrumentation)
    : DictionaryStore(resultLimit, substringFallbackThreshold, std::optional<QString>(databasePath),
                      instrumentation)
{
}

// Both limits are clamped: a result limit of 0 or -5 becomes 1, a threshold of -1 becomes 0.
DictionaryStore::DictionaryStore(int resultLimit, int substringFallbackThreshold,
                                 const std::optional<QString>& databasePath,
                                 const StoreInstrumentation& instrumentation)
    : m_resultLimit(std::max(resultLimit, 1))
    , m_substringThreshold(std::max(substringFallbackThreshold, 0))
{
    auto opened = openDictionary(databasePath);
    if (auto* reason = std::get_if<QString>(&opened)) {
        m_backend = Unavailable{std::move(*reason)};
        return;
    }
    // Refers into `opened`, so both table checks below must run before the database is moved into
    // the TierSearch.
    SQLiteDatabase& database = std::get<SQLiteDatabase>(opened);
    // Decided once, here; turned off on the worker if the index turns out damaged.
    const bool usesSearchIndex = instrumentation.searchIndexUse == SearchIndexUse::whereAvailable &&
                                 hasSearchIndex(database);
    const bool keepsForms = hasForms(database);
    m_backend = std::make_unique<TierSearch>(
        std::move(database),
        TierSearch::Settings{m_resultLimit, m_substringThreshold, usesSearchIndex, keepsForms},
        instrumentation.statementObserver);
}

// Defaulted here because the header only declares TierSearch, and unique_ptr needs the complete
// type to delete it.
DictionaryStore::~DictionaryStore() = default;

void DictionaryStore::lookup(const QString& query, const CancellationToken& token,
                             Completion completion)
{
    // Query and token are captured by copy, since the caller's references may be gone when the
    // task runs.
    m_executor.submit([this, query, token, completion = std::move(completion)] {
        completion(performLookup(query, token));
    });
}

LookupReply DictionaryStore::performLookup(const QString& query, const CancellationToken& token)
{
    if (const auto* unavailable = std::get_if<Unavailable>(&m_backend)) {
        return {{}, LookupOutcome::unavailable(unavailable->reason)};
    }
    return std::get<std::unique_ptr<TierSearch>>(m_backend)->lookup(query, token);
}

} // namespace vellumora
