#pragma once

#include "base/tasks/Cancellation.h"
#include "core/LookupResult.h"
#include "core/StatementRunner.h"

#include <QList>
#include <QString>

namespace vellumora {

// The headwords spelled most like `key`, read through the search index: one edit away, then
// two for longer keys; each group best first, at most `resultLimit` and never more than a
// reader picks from.
QList<LookupResult> suggestSpellings(const StatementRunner& statements, const QString& key,
                                     int resultLimit, bool hasForms,
                                     const CancellationToken& token);

} // namespace vellumora
