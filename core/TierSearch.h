#pragma once

#include "base/tasks/Cancellation.h"
#include "core/LookupOutcome.h"
#include "core/SQLiteDatabase.h"
#include "core/StoreInstrumentation.h"

#include <QString>

namespace vellumora {

// Answers lookups from an open dictionary in three tiers (exact key, key as prefix, key as
// substring), merged into at most `resultLimit` results of both languages, reading through the
// dictionary's search index where it has one. One lookup at a time, on one thread.
class TierSearch {
public:
    struct Settings {
        int resultLimit;
        int substringFallbackThreshold;
        // Whether to read through the search index; the dictionary carries one.
        bool usesSearchIndex;
        // Whether the dictionary keeps the inflected forms behind its keys.
        bool hasForms;
    };

    TierSearch(SQLiteDatabase database, Settings settings, StatementObserver observer);

    // On a dictionary with the search index, a word that finds fewer than
    // `substringFallbackThreshold` results also finds the headwords spelled most like it; one
    // that finds nothing else is answered with those as `suggestions`.
    LookupReply lookup(const QString& query, const CancellationToken& token);

private:
    friend class TierLookup;

    // A failing index is a damaged file: it is not asked again, and the tiers read `lookup`.
    void stopUsingIndex();

    SQLiteDatabase m_database;
    Settings m_settings;
    StatementObserver m_observer;
};

} // namespace vellumora
