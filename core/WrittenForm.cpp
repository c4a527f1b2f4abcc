#include "core/WrittenForm.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace vellumora {

namespace {

// What a query holds when it may spell an umlaut or ß out.
constexpr const char16_t* spelledPairs[] = {u"ae", u"oe", u"ue", u"ss"};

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

// The German letters that a keyboard without them lets one type as two: "ä" as "ae", "ß" as
// "ss".
QStringView spelledOut(QChar letter)
{
    switch (letter.unicode()) {
    case 0x00E4: return u"ae";
    case 0x00F6: return u"oe";
    case 0x00FC: return u"ue";
    case 0x00C4: return u"Ae";
    case 0x00D6: return u"Oe";
    case 0x00DC: return u"Ue";
    case 0x00DF: return u"ss";
    default: return {};
    }
}

// `text` with its umlauts and ß spelled out, or none when it has none.
std::optional<QString> withLettersSpelledOut(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return !spelledOut(c).isEmpty(); })) {
        return std::nullopt;
    }
    QString spelled;
    spelled.reserve(text.size() * 2);
    for (const QChar c : text) {
        const QStringView letters = spelledOut(c);
        if (letters.isEmpty()) {
            spelled += c;
        } else {
            spelled += letters;
        }
    }
    return spelled;
}

} // namespace

WrittenForm::WrittenForm(QStringView query)
    // Composed, as headwords are stored, so that an umlaut typed as a letter and a combining
    // mark still counts as typed.
    : m_query(query.toString().normalized(QString::NormalizationForm_C))
    , m_maySpellLettersOut(std::any_of(
          std::begin(spelledPairs), std::end(spelledPairs), [this](const char16_t* pair) {
              return m_query.contains(QStringView(pair), Qt::CaseInsensitive);
          }))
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
    // "zaehlen" is zählen typed where the keyboard has no ä; it is no more written like zahlen
    // than "zählen" is. Spelled out only for a query that may have done so.
    const std::optional<QString> spelled =
        m_maySpellLettersOut ? withLettersSpelledOut(composed) : std::nullopt;
    if (spelled && follows(*spelled, m_query, comparison, Qt::CaseSensitive)) {
        return WrittenMatch::spelledOut;
    }
    // Qt's case folding leaves ä and a apart, so the umlauts still count here.
    if (follows(composed, m_query, comparison, Qt::CaseInsensitive) ||
        (spelled && follows(*spelled, m_query, comparison, Qt::CaseInsensitive))) {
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
    auto rest = first;
    for (const WrittenMatch group :
         {WrittenMatch::asTyped, WrittenMatch::spelledOut, WrittenMatch::ignoringCase}) {
        rest = std::stable_partition(rest, last, isGroup(group));
    }
}

} // namespace vellumora
