/*
 * Works out which inflected form led a tier to a headword. headwordMatches folds the headword and
 * tests it against the tier's condition; nameForms reads the forms for each distinct tier and key,
 * then writes the fitting one into the merger's results in place.
 */
#include "core/FormNaming.h"

#include "core/SearchKeys.h"

#include <QSet>
#include <utility>

namespace vellumora {

bool headwordMatches(Tier tier, const QString& key, const QString& headword)
{
    const QString fold = foldKey(headword);
    switch (tier) {
    case Tier::exact: return fold == key;
    case Tier::prefix: return fold.startsWith(key);
    case Tier::substring: return fold.contains(key);
    }
    return true;
}

void nameForms(const StatementRunner& statements, const std::vector<FoundThroughForm>& throughForms,
               ResultMerger& merger, bool usesSearchIndex, int rowLimit)
{
    // One statement per tier and key, however many results it found through forms.
    QSet<std::pair<int, QString>> asked;
    for (const FoundThroughForm& found : throughForms) {
        if (asked.contains({int(found.tier), found.key})) {
            continue;
        }
        asked.insert({int(found.tier), found.key});
        // A substring is looked for among the keys that hold its trigrams where it has any.
        const TierQuery query(found.tier, found.key, rowLimit, usesSearchIndex);
        const std::optional<std::vector<QStringList>> forms = statements.texts(query.forms());
        // Without an answer these results keep their matchedForm as it was, and the pair, already
        // in `asked`, is not tried again.
        if (!forms) {
            continue;
        }
        for (const FoundThroughForm& other : throughForms) {
            if (other.tier != found.tier || other.key != found.key) {
                continue;
            }
            LookupResult& result = merger[other.index];
            const QString lang = rawValue(result.lang);
            for (const QStringList& form : *forms) {
                // Rows hold language, headword and form; the first fitting row wins, so the
                // statement's order decides between several forms.
                if (form.size() == 3 && form[0] == lang && form[1] == result.headword) {
                    result.matchedForm = form[2];
                    break;
                }
            }
        }
    }
}

} // namespace vellumora
