#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vellumora::spelling {

// Keys longer than this are pasted text rather than a mistyped word, and keys shorter than
// `shortestKey` have too many neighbours to suggest any of them.
constexpr qsizetype shortestKey = 3;
constexpr qsizetype longestKey = 40;

// How many edits a key of `length` characters may be away from a suggestion: one for short
// words, where two edits reach almost any word of that length, two for longer ones.
int allowedEdits(qsizetype length);

// Whether suggestions are looked for at all: one word of a sensible length with a letter in it.
bool isSuggestible(QStringView key);

// Every text one edit away from `key`: one character deleted, inserted, replaced or swapped with
// its neighbour. Inserted and replacing characters are the letters a to z, the ones search keys
// are mostly made of. Without duplicates and without `key` itself.
QStringList oneEditVariants(const QString& key);

// The number of edits (deletion, insertion, replacement, swap of neighbours) that turn `left`
// into `right`, or `limit` + 1 when more than `limit` are needed.
int editDistance(QStringView left, QStringView right, int limit);

} // namespace vellumora::spelling
