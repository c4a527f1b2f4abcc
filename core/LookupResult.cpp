/*
 * Gives a result its identifier and its equality.
 */
#include "core/LookupResult.h"

#include "core/TextEquality.h"

#include <algorithm>

namespace vellumora {

QString LookupResult::id() const
{
    // The language keeps headwords spelled alike apart: "de/Hand" and "en/Hand".
    return rawValue(lang) + QLatin1Char('/') + headword;
}

bool operator==(const LookupResult& left, const LookupResult& right)
{
    // With both end iterators given, std::equal treats lists of different lengths as unequal
    // instead of reading past the shorter.
    return left.lang == right.lang && textsEqual(left.headword, right.headword) &&
           std::equal(left.translations.begin(), left.translations.end(),
                      right.translations.begin(), right.translations.end(), textsEqual) &&
           left.maxScore == right.maxScore && left.relImportance == right.relImportance &&
           textsEqual(left.matchedForm, right.matchedForm);
}

} // namespace vellumora
