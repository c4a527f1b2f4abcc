#pragma once

#include <QString>
#include <functional>

namespace vellumora {

// Whether lookups read through the search index of a database that carries one. The answers are
// the same either way; `never` is there to compare the two.
enum class SearchIndexUse { whereAvailable, never };

// Called on the store's worker with the text of each statement just before it runs.
using StatementObserver = std::function<void(const QString& sql)>;

// What the tests and the benchmark ask of a dictionary store beyond the lookups the application
// makes: to see which statements a lookup ran, and to compare reading with and without the
// search index. The application's store takes none of it.
struct StoreInstrumentation {
    SearchIndexUse searchIndexUse = SearchIndexUse::whereAvailable;
    StatementObserver statementObserver;
};

} // namespace vellumora
