#pragma once

#include "core/LookupResult.h"
#include "lookup/Phase.h"

#include <QList>

namespace vellumora::panel {

// The fixed height of the row of a result with `translationCount` translations.
[[nodiscard]] qreal resultRowHeight(qsizetype translationCount);

// The panel height that shows `phase` and `results` in full: the search row alone while idle,
// the list's rows with their spacing and padding (at most the maximum content height), or the
// height of the message for no match or an unusable dictionary.
[[nodiscard]] qreal desiredHeight(const Phase& phase, const QList<LookupResult>& results);

} // namespace vellumora::panel
