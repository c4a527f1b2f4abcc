#pragma once

#include "core/ResultMerger.h"
#include "core/StatementRunner.h"
#include "core/TierQuery.h"

#include <QString>
#include <vector>

namespace vellumora {

// Whether the headword's own key meets the tier's condition; where it does not, the row was
// found through one of the headword's inflected forms.
[[nodiscard]] bool headwordMatches(Tier tier, const QString& key, const QString& headword);

// A result that a tier found through an inflected form, and what the tier looked for.
struct FoundThroughForm {
    qsizetype index;
    Tier tier;
    QString key;
};

// Tells each result found through an inflected form which form that was: one statement per tier
// and key, read through the search index where `usesSearchIndex`, with the tiers' row limit.
void nameForms(const StatementRunner& statements, const std::vector<FoundThroughForm>& throughForms,
               ResultMerger& merger, bool usesSearchIndex, int rowLimit);

} // namespace vellumora
