#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vellumora::statements {

// The names of the statements' parameters, to bind their values by. Every statement that takes
// one of these values takes it under the same name.
namespace parameter {
// The key, or where a statement compares with LIKE, the key's pattern.
inline const QByteArray key = QByteArrayLiteral("?1");
// How many rows a statement returns at most.
inline const QByteArray rowLimit = QByteArrayLiteral("?2");
// The full-text query for the keys that hold every trigram of the key (`trigramQuery`).
inline const QByteArray trigrams = QByteArrayLiteral("?3");
// A JSON array of keys.
inline const QByteArray keys = QByteArrayLiteral(":keys");
// The bounds of a key's length, in characters.
inline const QByteArray shortest = QByteArrayLiteral(":shortest");
inline const QByteArray longest = QByteArrayLiteral(":longest");
} // namespace parameter

// The three tiers as any database with a `lookup` table answers them, taking the key (the
// substring tier: its LIKE pattern) and the row limit.
extern const QString exact;
extern const QString prefix;
extern const QString substring;

// The same answers read through the search index that the default dictionary carries beside
// `lookup`: `entry_key` lists every key of `lookup` with its entry, numbered in the order
// `lookup` is sorted in (score, then headword), and `key_trigram` indexes those keys by their
// three-character pieces. Reading keys in that numbering and stopping at the limit gives the
// same rows as sorting every match, without touching the matches past the limit.

// How many keys begin with the key, counted up to the row limit: whether a prefix is common enough
// that reading keys in score order finds a list's worth sooner than sorting every match.
extern const QString prefixDensity;
// The prefix tier, reading keys in score order.
extern const QString rankedPrefix;
// The substring tier over the keys that hold every trigram of the key, in score order: the LIKE
// pattern, the row limit and the trigram query.
extern const QString indexedSubstring;

// The inflected forms whose keys the three tiers' conditions select, as written, with the
// language and headword of their entry, the shortest key first: which form a result was found
// through. They take the key, or for the substring tier its LIKE pattern.
extern const QString exactForms;
extern const QString prefixForms;
extern const QString substringForms;
// The same as `substringForms` among the keys that hold every trigram of the key, in score order
// and only as far as the substring tier read them (the row limit): its results are among those.
extern const QString indexedSubstringForms;

// Headwords whose key is one of `keys`, best first, at most the row limit: the suggestions for a
// key that matched nothing.
extern const QString suggestedEntries;
// The distinct keys of the search index that begin with the key and are `shortest` to `longest`
// characters long: the candidates for suggestions two edits away.
extern const QString keysOfLengthWithPrefix;

// "%key%", with the key's own "\", "%" and "_" escaped so they match literally.
QString likePattern(const QString& key);

// A full-text query that matches every key holding each three-character piece of `key`, each
// piece quoted so that nothing in the key is read as query syntax. None for keys of fewer than
// three characters, which have no piece to look for, and for keys too long to be a word.
std::optional<QString> trigramQuery(const QString& key);

} // namespace vellumora::statements
