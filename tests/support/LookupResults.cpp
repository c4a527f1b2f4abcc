/*
 * Builds lookup results and replies from fixed values, so a test states only the headwords,
 * translations or outcome that matter to it. The result builders feed matchedReply(), while
 * resultIds() turns a reply back into a plain list that is easy to compare.
 */
#include "tests/support/LookupResults.h"

namespace vellumora::test {

LookupResult germanResult(const QString& headword, const QStringList& translations)
{
    return {DictionaryLanguage::german, headword, translations, 1.0, 0.5};
}

LookupResult englishResult(const QString& headword, const QStringList& translations)
{
    return {DictionaryLanguage::english, headword, translations, 1.0, 0.5};
}

// For example, numberedResults(2, 2) ends with "word 1", translated as "meaning 1.0" and "meaning
// 1.1"; a count of zero gives an empty list.
QList<LookupResult> numberedResults(int count, int translationCount)
{
    QList<LookupResult> results;
    for (int index = 0; index < count; ++index) {
        QStringList translations;
        for (int line = 0; line < translationCount; ++line) {
            translations.push_back(QStringLiteral("meaning %1.%2").arg(index).arg(line));
        }
        results.push_back(germanResult(QStringLiteral("word %1").arg(index), translations));
    }
    return results;
}

LookupReply matchedReply(const QList<LookupResult>& results)
{
    return {results, LookupOutcome::matched()};
}

LookupReply noMatchReply()
{
    return {{}, LookupOutcome::noMatch()};
}

LookupReply unavailableReply(const QString& reason)
{
    return {{}, LookupOutcome::unavailable(reason)};
}

QStringList resultIds(const LookupReply& reply)
{
    QStringList ids;
    for (const LookupResult& result : reply.results) {
        ids.append(result.id());
    }
    return ids;
}

} // namespace vellumora::test
