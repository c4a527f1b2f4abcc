#pragma once

#include "base/tasks/SerialExecutor.h"
#include "core/LookupService.h"
#include "core/SQLiteDatabase.h"

#include <QString>
#include <functional>
#include <variant>

namespace vellumora {

// Answers lookups from the dictionary database in three tiers (exact key, key as prefix, key as
// substring), merged into at most `resultLimit` results of both languages. The database is
// opened once, at construction, on the constructing thread; from then on only the store's own
// worker thread touches it, one lookup at a time.
class DictionaryStore final : public LookupService {
public:
    static inline const QString resourceName = QStringLiteral("Dictionary.sqlite3");

    // Opens Dictionary.sqlite3 from the application's resources.
    DictionaryStore(int resultLimit, int substringFallbackThreshold);
    // Whether lookups read through the search index of a database that carries one. The answers
    // are the same either way; `never` is there to compare the two.
    enum class SearchIndexUse { whereAvailable, never };

    // Opens the database at `databasePath` (tests, tools); otherwise the same.
    DictionaryStore(int resultLimit, int substringFallbackThreshold, const QString& databasePath,
                    SearchIndexUse indexUse = SearchIndexUse::whereAvailable);
    ~DictionaryStore() override;

    // Runs on the store's worker; the completion is called there. Never fails: an unusable
    // dictionary answers every lookup with `unavailable(reason)`. On a dictionary with the search
    // index, a word that finds fewer than `substringFallbackThreshold` results also finds the
    // headwords spelled most like it; one that finds nothing else is answered with those as
    // `suggestions`.
    void lookup(const QString& query, const CancellationToken& token,
                Completion completion) override;

    // Called on the worker with the text of each statement just before it runs, so that tests
    // can see which tiers ran. Set it before the first lookup.
    using StatementObserver = std::function<void(const QString& sql)>;
    void setStatementObserver(StatementObserver observer);

    [[nodiscard]] int resultLimit() const noexcept { return m_resultLimit; }
    [[nodiscard]] int substringFallbackThreshold() const noexcept { return m_substringThreshold; }

private:
    struct Unavailable {
        QString reason;
    };
    using Backend = std::variant<SQLiteDatabase, Unavailable>;

    DictionaryStore(int resultLimit, int substringFallbackThreshold, Backend backend,
                    SearchIndexUse indexUse);
    static Backend openBackend(const std::optional<QString>& databasePath);
    static bool hasSearchIndex(const Backend& backend);
    // Whether `presence`, a count of tables, gives `expected`.
    static bool hasTable(const Backend& backend, const QString& presence, qint64 expected);

    LookupReply performLookup(const QString& query, const CancellationToken& token);
    // The headwords spelled most like `key`, the first search key of `query`: one edit away,
    // then two for longer keys; each group best first.
    QList<LookupResult> suggest(const SQLiteDatabase& database, const QString& query,
                                const QString& key, const CancellationToken& token) const;
    // The row limit of a statement that is to yield `results` results.
    [[nodiscard]] int rowLimit(int results) const;
    void observe(const QString& sql) const;

    Backend m_backend;
    int m_resultLimit;
    int m_substringThreshold;
    // Decided once, at construction; turned off on the worker if the index turns out damaged.
    bool m_usesSearchIndex;
    // Whether the database keeps the inflected forms behind its keys.
    bool m_hasForms;
    StatementObserver m_statementObserver;
    // Declared last: destroyed first, so the work it still holds runs against a live store.
    SerialExecutor m_executor;
};

} // namespace vellumora
