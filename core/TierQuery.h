#pragma once

#include "core/Statement.h"

#include <QString>
#include <optional>

namespace vellumora {

// The tiers of a lookup, in the order they run.
enum class Tier { exact, prefix, substring };

// The row limit of a statement that is to yield `results` results from a database that does or
// does not keep inflected forms.
[[nodiscard]] int rowLimit(int results, bool hasForms);

// What one tier looks for with one key: the statement that finds its rows, and the one that
// names the inflected forms they were found through, each with the values of its parameters.
class TierQuery {
public:
    // `throughIndex`: read through the search index where the tier and the key allow it (a
    // prefix in score order, a substring through its trigrams); the exact tier, and a substring
    // without trigrams to look for, read `lookup` either way.
    TierQuery(Tier tier, QString key, int rowLimit, bool throughIndex);

    [[nodiscard]] Tier tier() const noexcept { return m_tier; }
    [[nodiscard]] const QString& key() const noexcept { return m_key; }
    // Whether the rows are read through the search index.
    [[nodiscard]] bool readsIndex() const noexcept;

    [[nodiscard]] Statement rows() const;
    // The forms with the language and headword of their entries, shortest key first.
    [[nodiscard]] Statement forms() const;

private:
    // The key or, for the substring tier, its LIKE pattern; then the row limit and, where the
    // substring is found through its trigrams, their query.
    [[nodiscard]] Statement bound(const QString& sql) const;

    Tier m_tier;
    QString m_key;
    int m_rowLimit;
    bool m_throughIndex;
    // The trigram query of a substring read through the index.
    std::optional<QString> m_trigrams;
};

} // namespace vellumora
