/*
 * Collects one lookup's results without duplicates and hands them over at the end. `merge` turns
 * database rows into results and `insert` takes finished ones, both checking the same set of keys
 * and the same limit. Each result in the list has its key in `m_seen`, so code that edits a result
 * in place must leave its language and headword alone.
 */
#include "core/ResultMerger.h"

#include "base/log/Log.h"
#include "core/DictionaryFormat.h"
#include "core/TextEquality.h"

#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("DictionaryStore");

} // namespace

// Both texts are normalised once here, so the defaulted comparison and the hash can work on the
// stored strings and agree with each other.
ResultMerger::SeenKey::SeenKey(const QString& rawLang, const QString& rowHeadword)
    : lang(canonicalText(rawLang))
    , headword(canonicalText(rowHeadword))
{
}

size_t qHash(const ResultMerger::SeenKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.lang, key.headword);
}

ResultMerger::ResultMerger(int limit)
    : m_limit(limit)
{
}

QList<qsizetype> ResultMerger::merge(const std::vector<SQLiteDatabase::Row>& rows,
                                     const std::function<bool(const SQLiteDatabase::Row&)>& accepts)
{
    QList<qsizetype> appended;
    for (const SQLiteDatabase::Row& row : rows) {
        if (isFull()) {
            break;
        }
        // An empty `accepts` takes every row. A refused row leaves no key behind, so a later row
        // with the same headword can still win.
        if (accepts && !accepts(row)) {
            continue;
        }
        SeenKey key(row.lang, row.headword);
        if (m_seen.contains(key)) {
            continue;
        }
        const std::optional<DictionaryLanguage> language = dictionaryLanguage(row.lang);
        if (!language) {
            // The headword found tells what the user looked up.
            logger.error("Skipping row with unknown lang '%s' for headword '%s'.", row.lang,
                         log::PrivateText{row.headword});
            continue;
        }
        m_seen.insert(std::move(key));
        // The size before the append is the index the row is about to take: with two results held,
        // the next one stands at 2.
        appended.append(m_results.size());
        m_results.append(LookupResult{*language, row.headword,
                                      format::splitTranslations(row.transList), row.maxScore,
                                      row.relImportance});
    }
    return appended;
}

void ResultMerger::regroup(qsizetype first, qsizetype last, const WrittenForm& writtenForm,
                           WrittenForm::Comparison comparison)
{
    // `last` is exclusive. Only positions change, so `m_seen` stays valid.
    writtenForm.regroup(m_results.begin() + first, m_results.begin() + last, comparison);
}

void ResultMerger::insert(qsizetype position, const QList<LookupResult>& results)
{
    for (const LookupResult& result : results) {
        if (isFull()) {
            return;
        }
        SeenKey key(rawValue(result.lang), result.headword);
        if (m_seen.contains(key)) {
            continue;
        }
        m_seen.insert(std::move(key));
        // Advancing `position` only after an insertion keeps the new results in order and without
        // gaps. Results behind them move back, so indexes that `merge` returned for those no
        // longer fit.
        m_results.insert(position++, result);
    }
}

QList<LookupResult> ResultMerger::results() &&
{
    return std::move(m_results);
}

LookupReply ResultMerger::reply() &&
{
    if (m_results.isEmpty()) {
        return {{}, LookupOutcome::noMatch()};
    }
    return {std::move(m_results), LookupOutcome::matched()};
}

} // namespace vellumora
