#pragma once

#include <QString>
#include <optional>

namespace vellumora::statements {

// The three tiers as any database with a `lookup` table answers them. ?1 is the key (the
// substring tier: its LIKE pattern), ?2 the row limit.
extern const QString exact;
extern const QString prefix;
extern const QString substring;

// The same answers read through the search index that the default dictionary carries beside
// `lookup`: `entry_key` lists every key of `lookup` with its entry, numbered in the order
// `lookup` is sorted in (score, then headword), and `key_trigram` indexes those keys by their
// three-character pieces. Reading keys in that numbering and stopping at the limit gives the
// same rows as sorting every match, without touching the matches past the limit.

// How many keys begin with ?1, counted up to ?2: whether a prefix is common enough that reading
// keys in score order finds a list's worth sooner than sorting every match.
extern const QString prefixDensity;
// The prefix tier, reading keys in score order. ?1 the key, ?2 the row limit.
extern const QString rankedPrefix;
// The substring tier over the keys that hold every trigram of the key, in score order. ?1 the
// LIKE pattern, ?2 the row limit, ?3 the trigram query.
extern const QString indexedSubstring;
// How many of the index's tables a database carries: all three when it has the index.
extern const QString indexPresence;
// Whether a database keeps the inflected forms its keys come from: 1 when it does.
extern const QString formsPresence;

// The inflected forms whose keys the three tiers' conditions select, as written, with the
// language and headword of their entry, the shortest key first: which form a result was found
// through. ?1 is the key, or for the substring tier its LIKE pattern.
extern const QString exactForms;
extern const QString prefixForms;
extern const QString substringForms;
// The same as `substringForms` among the keys that hold every trigram of ?2, in score order and
// only as far as the substring tier read them (?3 rows): its results are among those.
extern const QString indexedSubstringForms;

// Headwords whose key is one of the texts in the JSON array ?1, best first, at most ?2: the
// suggestions for a key that matched nothing.
extern const QString suggestedEntries;
// The distinct keys of the search index that begin with ?1 and are ?2 to ?3 characters long:
// the candidates for suggestions two edits away.
extern const QString keysOfLengthWithPrefix;

// "%key%", with the key's own "\", "%" and "_" escaped so they match literally.
QString likePattern(const QString& key);

// A full-text query that matches every key holding each three-character piece of `key`, each
// piece quoted so that nothing in the key is read as query syntax. None for keys of fewer than
// three characters, which have no piece to look for, and for keys too long to be a word.
std::optional<QString> trigramQuery(const QString& key);

} // namespace vellumora::statements
