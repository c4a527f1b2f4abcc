#pragma once

#include "core/LookupResult.h"

#include <QList>
#include <QString>

namespace vellumora {

// Exit statuses of `vellumora --print`.
enum class PrintStatus : int {
    found = 0,
    nothingFound = 1,
    usageError = 2,
    dictionaryUnreadable = 3,
};

// The entries as --print writes them: for each, a line with the headword, a tab and the
// direction ("German to English", "English to German"), then, when the word was found through
// an inflected form, a tab and "from " with that form; then each translation on a line of its
// own after a tab. An empty line stands between entries. Always in English, so that scripts can
// read it.
[[nodiscard]] QString printedEntries(const QList<LookupResult>& results);

// Looks `word` up in the dictionary among the application's resources, as the panel does, and
// writes the entries to standard output and what went wrong to standard error. Needs neither a
// display nor a running instance; creates the application object it needs itself, so call it
// before anything else does.
[[nodiscard]] PrintStatus printLookup(int& argc, char** argv, const QString& word);

} // namespace vellumora
