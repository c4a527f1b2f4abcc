#include "core/WrittenForm.h"

#include <algorithm>

namespace vellumora {

namespace {

bool follows(QStringView headword, QStringView query, WrittenForm::Comparison comparison,
             Qt::CaseSensitivity sensitivity)
{
    return comparison == WrittenForm::Comparison::whole ? headword.compare(query, sensitivity) == 0
                                                        : headword.startsWith(query, sensitivity);
}

// Nothing below the first combining mark, U+0300, changes when composed: such text, as nearly
// every headword is, needs no composed copy.
bool isComposed(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

} // namespace

WrittenForm::WrittenForm(QStringView query)
    // Composed, as headwords are stored, so that an umlaut typed as a letter and a combining
    // mark still counts as typed.
    : m_query(query.toString().normalized(QString::NormalizationForm_C))
{
}

WrittenMatch WrittenForm::match(const QString& headword, Comparison comparison) const
{
    // Compared composed, so that canonically equal texts match alike.
    const QString composed =
        isComposed(headword) ? headword : headword.normalized(QString::NormalizationForm_C);
    if (follows(composed, m_query, comparison, Qt::CaseSensitive)) {
        return WrittenMatch::asTyped;
    }
    // Qt's case folding leaves ä and a apart, so the umlauts still count here.
    if (follows(composed, m_query, comparison, Qt::CaseInsensitive)) {
        return WrittenMatch::ignoringCase;
    }
    return WrittenMatch::folded;
}

void WrittenForm::regroup(QList<LookupResult>::iterator first, QList<LookupResult>::iterator last,
                          Comparison comparison) const
{
    const auto closer = [&](const LookupResult& left, const LookupResult& right) {
        return match(left.headword, comparison) < match(right.headword, comparison);
    };
    if (std::is_sorted(first, last, closer)) {
        return;
    }
    const auto isGroup = [&](WrittenMatch group) {
        return [&, group](const LookupResult& result) {
            return match(result.headword, comparison) == group;
        };
    };
    const auto rest = std::stable_partition(first, last, isGroup(WrittenMatch::asTyped));
    std::stable_partition(rest, last, isGroup(WrittenMatch::ignoringCase));
}

} // namespace vellumora
