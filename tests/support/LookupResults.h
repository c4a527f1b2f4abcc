#pragma once

#include "core/LookupOutcome.h"
#include "core/LookupResult.h"

#include <QList>
#include <QStringList>

namespace vellumora::test {

[[nodiscard]] LookupResult germanResult(const QString& headword,
                                        const QStringList& translations = {});
[[nodiscard]] LookupResult englishResult(const QString& headword,
                                         const QStringList& translations = {});

// `count` German results named "word 0", "word 1", ..., each with `translationCount`
// translations.
[[nodiscard]] QList<LookupResult> numberedResults(int count, int translationCount);

// The ids of a reply's results, in order ("de/Haus", "en/house").
[[nodiscard]] QStringList resultIds(const LookupReply& reply);

[[nodiscard]] LookupReply matchedReply(const QList<LookupResult>& results);
[[nodiscard]] LookupReply noMatchReply();
[[nodiscard]] LookupReply unavailableReply(const QString& reason);

} // namespace vellumora::test
