#pragma once

#include "core/DictionaryLanguage.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace vellumora::dictionary {

// The headword a synonym of the word list is looked up by, as people type it: without its
// grammatical and usage annotations ({n}, [ugs.], (...), <...>) and abbreviations (/Str./), and
// for English verbs without the leading "to" ("to walk" is found as "walk"). Nothing when what
// remains is not a headword a user would type: an example sentence, a phrase of more than
// `maxHeadwordWords` words, alternatives written with "/" ("er/sie geht"), or no letter at all.
std::optional<QString> headwordOf(QStringView synonym, DictionaryLanguage language);

inline constexpr int maxHeadwordWords = 3;

// How a synonym is shown as a translation: the short annotations that help to choose between
// translations stay (gender {f}, region [Br.], a clarifying (...)); long ones such as the
// irregular forms "{went; gone}" and the search hints in <...> go. Empty when nothing is left.
QString translationText(QStringView synonym);

// How usual a synonym is by its labels in [...]: 1 without any; a little less for the national
// standard varieties ([Br.], [Am.], [Dt.]), which are usual where they are spoken, and for a
// subject ([med.], [geol.]), as the everyday sense of a word often carries one too; much less
// for a regional, colloquial, elevated, dated or slang label ([Norddt.], [coll.], [geh.],
// [obs.], [slang]), which marks a word a reader would not give first. The lowest weight of its
// labels counts.
double labelWeight(QStringView synonym);

} // namespace vellumora::dictionary
