#include "core/SpellingSuggestions.h"

#include "core/ResultMerger.h"
#include "core/SpellingNeighbours.h"
#include "core/TierQuery.h"
#include "core/TierStatements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace vellumora {

namespace {

// A query that matched nothing gets at most this many suggestions: a reader picks from a few.
constexpr int suggestionLimit = 8;

} // namespace

QList<LookupResult> suggestSpellings(const StatementRunner& statements, const QString& key,
                                     int resultLimit, bool hasForms, const CancellationToken& token)
{
    ResultMerger merger(std::min(resultLimit, suggestionLimit));
    // Closer spellings first, each group best first.
    const auto suggestAmong = [&](const QStringList& keys) {
        if (keys.isEmpty() || merger.isFull() || token.isCancelled()) {
            return;
        }
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
        const auto rows = statements.rows(
            Statement(statements::suggestedEntries)
                .bindText(statements::parameter::keys, list)
                .bindInt(statements::parameter::rowLimit, rowLimit(suggestionLimit, hasForms)));
        if (rows) {
            merger.merge(*rows);
        }
    };
    suggestAmong(spelling::oneEditVariants(key));

    // Two edits reach too many texts to list them; the keys that begin as typed and are about
    // as long are few enough to measure one by one.
    const int edits = spelling::allowedEdits(key.size());
    if (edits >= 2 && !merger.isFull() && !token.isCancelled()) {
        QStringList twoEditsAway;
        const auto candidates =
            statements.texts(Statement(statements::keysOfLengthWithPrefix)
                                 .bindText(statements::parameter::key, key.first(2))
                                 .bindInt64(statements::parameter::shortest, key.size() - edits)
                                 .bindInt64(statements::parameter::longest, key.size() + edits));
        if (candidates) {
            for (const QStringList& candidate : *candidates) {
                if (spelling::editDistance(key, candidate.front(), edits) == edits) {
                    twoEditsAway.append(candidate.front());
                }
            }
        }
        suggestAmong(twoEditsAway);
    }
    return std::move(merger).results();
}

} // namespace vellumora
