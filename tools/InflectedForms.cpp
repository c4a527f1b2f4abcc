/*
 * Turns the senses after a line's main one into the inflected forms of its headwords. addText cuts
 * text into lines; addLine parses one, takes the word class from the German side and from that
 * decides how many later senses to try for each language. The helpers below reduce a synonym to a
 * single word or reject it, and a rejection ends the run of senses for that language. Accepted
 * forms pass through add into one hash per language, which forms reads, so a lookup sees just the
 * lines added before it.
 */
#include "tools/InflectedForms.h"

#include "tools/DingLine.h"

#include <QRegularExpression>

namespace vellumora::dictionary {

namespace {

// The word class limits which later senses addLine tries; other means that none are tried on the
// German side.
enum class WordClass { other, verb, noun, adjective };

// The slot of a language in m_forms, 0 for German and 1 otherwise. add and forms both go through
// it, so that they agree on the slot.
std::size_t sideIndex(DictionaryLanguage language)
{
    return language == DictionaryLanguage::german ? 0 : 1;
}

// The grammatical annotations of a German synonym tell its word class.
WordClass germanClass(const QStringList& synonyms)
{
    // The first synonym with a known annotation decides for the whole line. Within one synonym the
    // verb marks are tested first, so one carrying both {vi} and {n} counts as a verb.
    for (const QString& synonym : synonyms) {
        if (synonym.contains(u"{vi}") || synonym.contains(u"{vt}") || synonym.contains(u"{vr}") ||
            synonym.contains(u"{v}")) {
            return WordClass::verb;
        }
        if (synonym.contains(u"{m}") || synonym.contains(u"{f}") || synonym.contains(u"{n}")) {
            return WordClass::noun;
        }
        if (synonym.contains(u"{adj}")) {
            return WordClass::adjective;
        }
    }
    return WordClass::other;
}

// Words that stand before a conjugated form without being part of it.
bool isPronounOrAuxiliary(QStringView word, DictionaryLanguage language)
{
    static const QStringList german = {u"ich"_qs, u"du"_qs,  u"er"_qs,  u"sie"_qs, u"es"_qs,
                                       u"wir"_qs, u"ihr"_qs, u"man"_qs, u"am"_qs};
    static const QStringList english = {u"i"_qs,     u"you"_qs,  u"he"_qs,  u"she"_qs,  u"it"_qs,
                                        u"we"_qs,    u"they"_qs, u"has"_qs, u"have"_qs, u"had"_qs,
                                        u"would"_qs, u"will"_qs, u"is"_qs,  u"was"_qs,  u"were"_qs};
    // Words are split at spaces, so "ich/er/sie" or "ist/war" arrives here as one word. The slash
    // alone lets it pass, without looking at its parts. "am" is in the German list for
    // superlatives such as "am schönsten".
    return word.contains(u'/') || (language == DictionaryLanguage::german ? german : english)
                                      .contains(word.toString(), Qt::CaseInsensitive);
}

// The single word a synonym of a later sense gives as a form: "er/sie ist/war gegangen" gives
// "gegangen", "Häuser {pl}" gives "Häuser". Nothing for phrases and examples.
std::optional<QString> formOf(const QString& synonym, DictionaryLanguage language)
{
    static const QRegularExpression annotation(
        QStringLiteral(R"(\s*(\{[^}]*\}|\[[^\]]*\]|\([^)]*\)|<[^>]*>))"));
    // The white space before an annotation goes with it, so "Häuser {pl}" leaves "Häuser".
    const QString plain = translationText(synonym).remove(annotation);
    const QStringList words = plain.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    // The last word is left out of this test because it is the candidate form. In "er/sie ist/war
    // gegangen" the first two words pass and "gegangen" remains; in "more beautiful" the word
    // "more" fails, so there is no form.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!isPronounOrAuxiliary(words[i], language)) {
            return std::nullopt;
        }
    }
    const QString& word = words.back();
    // Hyphens and both the straight and the typographic apostrophe may be part of a word. Digits,
    // full stops and slashes reject it, so a last word like "ging/gingen" gives no form.
    for (const QChar c : word) {
        if (!c.isLetter() && c != u'-' && c != u'\'' && c != u'\u2019') {
            return std::nullopt;
        }
    }
    return word;
}

// The forms of one later sense, one for each synonym of the main sense; none when the sense is
// not such a list.
std::optional<QStringList> formsOfSense(const QStringList& main, const QStringList& sense,
                                        DictionaryLanguage language)
{
    // Forms are matched to headwords by position alone. With two main synonyms and one in this
    // sense, nothing tells which headword the form belongs to, so the sense is refused.
    if (sense.size() != main.size()) {
        return std::nullopt;
    }
    QStringList forms;
    for (const QString& synonym : sense) {
        const std::optional<QString> form = formOf(synonym, language);
        if (!form) {
            // One unusable synonym discards the whole sense; leaving it out would shift the later
            // forms to the wrong headwords.
            return std::nullopt;
        }
        forms.append(*form);
    }
    return forms;
}

// "to go {went; gone}": the irregular forms in braces after an English verb.
QStringList bracedForms(const QString& synonym)
{
    // The semicolon inside the braces is required, which keeps plain annotations such as {vt} from
    // being read as forms. The first matching group is the one used.
    static const QRegularExpression braces(QStringLiteral(R"(\{([^}]*;[^}]*)\})"));
    QStringList forms;
    const QRegularExpressionMatch match = braces.match(synonym);
    if (!match.hasMatch()) {
        return forms;
    }
    for (const QString& piece : match.captured(1).split(u';')) {
        // Commas separate alternatives within a part: "{burnt, burned; burnt}" gives burnt, burned
        // and burnt, and add drops the repetition. Pieces with a space inside are left out.
        for (const QString& alternative : piece.split(u',')) {
            const QString form = alternative.trimmed();
            if (!form.isEmpty() && !form.contains(u' ')) {
                forms.append(form);
            }
        }
    }
    return forms;
}

} // namespace

void InflectionCollector::addText(QStringView text)
{
    for (const QStringView line : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
        addLine(line);
    }
}

void InflectionCollector::addLine(QStringView line)
{
    const DingLine parsed = parseDingLine(line);
    // The check for senses must come before front(), which is undefined on an empty container.
    if (parsed.kind != LineKind::entry || parsed.senses.empty()) {
        return;
    }
    const DingSense& main = parsed.senses.front();
    const WordClass wordClass = germanClass(main.german);
    const auto mainOf = [&main](DictionaryLanguage language) -> const QStringList& {
        return language == DictionaryLanguage::german ? main.german : main.english;
    };

    for (const DictionaryLanguage language :
         {DictionaryLanguage::german, DictionaryLanguage::english}) {
        const QStringList& synonyms = mainOf(language);
        // German relies on the annotations, while an English side counts as verbs if all its
        // synonyms start with "to ". The two sides of a line can therefore differ.
        const bool isVerb =
            language == DictionaryLanguage::german
                ? wordClass == WordClass::verb
                : std::all_of(synonyms.begin(), synonyms.end(),
                              [](const QString& synonym) { return synonym.startsWith(u"to "); });
        // Forms in braces belong to the synonym they stand in, so they go to that headword alone,
        // unlike the later senses, which are matched by position.
        if (language == DictionaryLanguage::english && isVerb) {
            for (const QString& synonym : synonyms) {
                if (const std::optional<QString> headword = headwordOf(synonym, language)) {
                    for (const QString& form : bracedForms(synonym)) {
                        add(language, *headword, form);
                    }
                }
            }
        }
        // Index of the last sense to try; 0 makes the loop below do nothing. For a verb line with
        // five senses it is 4, so senses 1 to 4 are tried. Nouns and adjectives use the German
        // class for the English side as well.
        std::size_t lastSense = 0;
        if (isVerb) {
            lastSense = parsed.senses.size() - 1;
        } else if (wordClass == WordClass::noun) {
            lastSense = 1;
        } else if (wordClass == WordClass::adjective) {
            lastSense = 2;
        }
        // The second condition covers lines with fewer senses than the class allows, such as an
        // adjective without a superlative.
        for (std::size_t i = 1; i <= lastSense && i < parsed.senses.size(); ++i) {
            const DingSense& sense = parsed.senses[i];
            // A noun's next sense holds its plurals only where the German side says so.
            if (wordClass == WordClass::noun &&
                !std::all_of(sense.german.begin(), sense.german.end(),
                             [](const QString& synonym) { return synonym.contains(u"{pl}"); })) {
                break;
            }
            const QStringList& later =
                language == DictionaryLanguage::german ? sense.german : sense.english;
            const std::optional<QStringList> forms = formsOfSense(synonyms, later, language);
            if (!forms) {
                // Leaves the loop over senses only; the other language still gets its own pass.
                break;
            }
            // formsOfSense returned as many forms as there are synonyms, so j is a valid index
            // into both lists.
            for (qsizetype j = 0; j < synonyms.size(); ++j) {
                if (const std::optional<QString> headword = headwordOf(synonyms[j], language)) {
                    add(language, *headword, (*forms)[j]);
                }
            }
        }
    }
}

void InflectionCollector::add(DictionaryLanguage language, const QString& headword,
                              const QString& form)
{
    // The comparison is case-sensitive. It stands before the access to m_forms because operator[]
    // would create an empty entry for the headword.
    if (form == headword) {
        return;
    }
    QStringList& forms = m_forms[sideIndex(language)][headword];
    if (!forms.contains(form)) {
        forms.append(form);
    }
}

QStringList InflectionCollector::forms(DictionaryLanguage language, const QString& headword) const
{
    // value() returns an empty list for an unknown headword and, unlike operator[], inserts
    // nothing.
    return m_forms[sideIndex(language)].value(headword);
}

} // namespace vellumora::dictionary
