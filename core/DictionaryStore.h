#pragma once

#include "base/tasks/SerialExecutor.h"
#include "core/LookupService.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace vellumora {

class TierSearch;
struct StoreInstrumentation; // core/StoreInstrumentation.h, for tests and the benchmark

// Answers lookups from the dictionary database in three tiers (exact key, key as prefix, key as
// substring), merged into at most `resultLimit` results of both languages. The database is
// opened once, at construction, on the constructing thread; from then on only the store's own
// worker thread touches it, one lookup at a time.
class DictionaryStore final : public LookupService {
public:
    // Opens Dictionary.sqlite3 from the application's resources.
    DictionaryStore(int resultLimit, int substringFallbackThreshold);
    // Opens the database at `databasePath` (tests, tools); otherwise the same.
    DictionaryStore(int resultLimit, int substringFallbackThreshold, const QString& databasePath);
    // The same, showing each statement to the instrumentation's observer and reading through the
    // search index as it says.
    DictionaryStore(int resultLimit, int substringFallbackThreshold, const QString& databasePath,
                    StoreInstrumentation instrumentation);
    ~DictionaryStore() override;

    // Runs on the store's worker; the completion is called there. Never fails: an unusable
    // dictionary answers every lookup with `unavailable(reason)`. On a dictionary with the search
    // index, a word that finds fewer than `substringFallbackThreshold` results also finds the
    // headwords spelled most like it; one that finds nothing else is answered with those as
    // `suggestions`.
    void lookup(const QString& query, const CancellationToken& token,
                Completion completion) override;

    [[nodiscard]] int resultLimit() const noexcept { return m_resultLimit; }
    [[nodiscard]] int substringFallbackThreshold() const noexcept { return m_substringThreshold; }

private:
    struct Unavailable {
        QString reason;
    };
    using Backend = std::variant<Unavailable, std::unique_ptr<TierSearch>>;

    DictionaryStore(int resultLimit, int substringFallbackThreshold,
                    const std::optional<QString>& databasePath,
                    const StoreInstrumentation& instrumentation);

    LookupReply performLookup(const QString& query, const CancellationToken& token);

    int m_resultLimit;
    int m_substringThreshold;
    Backend m_backend;
    // Declared last: destroyed first, so the work it still holds runs against a live store.
    SerialExecutor m_executor;
};

} // namespace vellumora
