/*
 * Turns a tier, a key and the wish to read the index into statements with their values bound. The
 * constructor settles whether a substring has trigrams to look for; rows() and forms() then choose
 * by that same answer, so both take the same path.
 */
#include "core/TierQuery.h"

#include "core/TierStatements.h"

#include <limits>
#include <utility>

namespace vellumora {

int rowLimit(int results, bool hasForms)
{
    // An entry found through several of its forms comes once per form (haben through "habe",
    // "hast" and "hat" for "ha"): so many more rows leave room for a full list of entries.
    constexpr int rowsPerEntryWithForms = 4;
    // Dividing the maximum keeps the product from overflowing: 50 results with forms give 200
    // rows, while more than 536870911 stay as they are.
    return hasForms && results <= std::numeric_limits<int>::max() / rowsPerEntryWithForms
               ? results * rowsPerEntryWithForms
               : results;
}

// m_trigrams is computed from m_throughIndex and m_key, so both must stay declared before it.
TierQuery::TierQuery(Tier tier, QString key, int rowLimit, bool throughIndex)
    : m_tier(tier)
    , m_key(std::move(key))
    , m_rowLimit(rowLimit)
    , m_throughIndex(throughIndex && tier != Tier::exact)
    , m_trigrams(m_throughIndex && tier == Tier::substring ? statements::trigramQuery(m_key)
                                                           : std::nullopt)
{
}

bool TierQuery::readsIndex() const noexcept
{
    // For "ha", too short for a trigram, this is false even when the index was asked for.
    return m_tier == Tier::prefix ? m_throughIndex : m_trigrams.has_value();
}

Statement TierQuery::rows() const
{
    switch (m_tier) {
    case Tier::exact: return bound(statements::exact);
    case Tier::prefix: return bound(readsIndex() ? statements::rankedPrefix : statements::prefix);
    case Tier::substring:
        return bound(readsIndex() ? statements::indexedSubstring : statements::substring);
    }
    return bound(statements::exact);
}

Statement TierQuery::forms() const
{
    switch (m_tier) {
    case Tier::exact: return bound(statements::exactForms);
    case Tier::prefix: return bound(statements::prefixForms);
    case Tier::substring:
        return bound(readsIndex() ? statements::indexedSubstringForms : statements::substringForms);
    }
    return bound(statements::exactForms);
}

Statement TierQuery::bound(const QString& sql) const
{
    Statement statement(sql);
    // As a substring, "50%" is bound as "%50\%%".
    statement.bindText(statements::parameter::key,
                       m_tier == Tier::substring ? statements::likePattern(m_key) : m_key);
    statement.bindInt(statements::parameter::rowLimit, m_rowLimit);
    // m_trigrams is set exactly when the indexed substring statements are chosen, the ones that
    // contain ?3.
    if (m_trigrams) {
        statement.bindText(statements::parameter::trigrams, *m_trigrams);
    }
    return statement;
}

} // namespace vellumora
