#pragma once

#include "core/LookupResult.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace vellumora {

// How closely a headword follows the query as the user wrote it, closest first. Folding lets
// "schon" find "schön" and "bad" find "Bad"; a reader who typed the umlaut or the capital means
// the word written so.
enum class WrittenMatch : std::uint8_t {
    asTyped,      // the same letters, capitals and umlauts
    spelledOut,   // the same, with umlauts typed as two letters ("ae" for "ä") and ß as "ss"
    ignoringCase, // the same letters and umlauts, other capitals (umlauts maybe spelled out)
    folded,       // alike only once folded (umlauts, accents, ß, or an inflected form)
};

// Orders the results of a tier so that headwords written as the query was come first, then
// those whose umlauts it spelled out, then those that differ only in capitals, then the rest, each
// group in the order it came. Which results a tier keeps is the scores' choice; this decides only
// their order.
class WrittenForm {
public:
    // Whether a headword must be the query (the exact tier) or begin with it (the prefix tier).
    enum class Comparison { whole, beginning };

    // `query` as the lookup runs it, trimmed.
    explicit WrittenForm(QStringView query);

    [[nodiscard]] WrittenMatch match(const QString& headword, Comparison comparison) const;

    // Stable: results of one group keep their order. Results already in order are left
    // untouched, which is the common case and costs no allocation.
    void regroup(QList<LookupResult>::iterator first, QList<LookupResult>::iterator last,
                 Comparison comparison) const;

private:
    QString m_query;
    // Whether the query holds "ae", "oe", "ue" or "ss", so that a headword's umlauts and ß may
    // have been typed so.
    bool m_maySpellLettersOut;
};

} // namespace vellumora
