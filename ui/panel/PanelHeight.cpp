/*
 * Computes the panel's height from the phase and the results with fixed metrics alone.
 */
#include "ui/panel/PanelHeight.h"

#include "ui/panel/PanelMetrics.h"

#include <algorithm>

namespace vellumora::panel {

qreal resultRowHeight(qsizetype translationCount)
{
    return resultRowBaseHeight + translationLineHeight * static_cast<qreal>(translationCount);
}

qreal desiredHeight(const Phase& phase, const QList<LookupResult>& results)
{
    switch (phase.kind()) {
    case Phase::Kind::idle: return searchRowHeight;
    case Phase::Kind::noMatch: return noMatchPanelHeight;
    case Phase::Kind::databaseUnavailable: return unavailablePanelHeight;
    case Phase::Kind::results: break;
    }
    if (results.isEmpty()) {
        return searchRowHeight;
    }
    qreal rows = 0;
    for (const LookupResult& result : results) {
        rows += resultRowHeight(result.translations.size());
    }
    // Gaps lie only between rows, so n rows have n - 1; the empty list has already returned above.
    const qreal spacing = resultRowSpacing * static_cast<qreal>(results.size() - 1);
    const qreal header = phase.suggestedFor().isEmpty() ? 0 : suggestionHeaderHeight;
    // Two results with one and two translations give rows of 51 + 68, spacing 2, padding 12 and
    // search row 57: 190, under the cap of 420.
    return std::min(maximumContentHeight,
                    header + rows + spacing + 2 * resultsListPadding + searchRowWithDividerHeight);
}

} // namespace vellumora::panel
