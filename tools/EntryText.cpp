/*
 * Derives three things from a synonym as the word list writes it: the headword it is looked up by,
 * the text shown when it serves as a translation, and a weight for how usual its labels make it.
 * The three functions are independent and keep no state between calls apart from constant tables.
 * labelWeight and translationText walk the text in the same way, jumping from an opening bracket
 * to the end of its group, whereas headwordOf works on text already stripped of annotations.
 */
#include "tools/EntryText.h"

#include "core/Brackets.h"
#include "core/TranslationText.h"

#include <QStringList>
#include <algorithm>

namespace vellumora::dictionary {

namespace {

// Annotations of at most this many characters count as short: {f}, {adj}, [Br.], [ugs.].
constexpr qsizetype shortAnnotationLength = 8;

// Whether a bracketed group, brackets included, is kept in a translation.
bool keepsInTranslation(QStringView group)
{
    // The group must not be empty, which holds for translationText because it passes groups that
    // start at an opening bracket. A "(" group is kept whatever its length, even when it is never
    // closed.
    const QChar opening = group.front();
    if (opening == u'(') {
        return true;
    }
    // An unclosed group ends in something other than its closing bracket and is dropped. The size
    // test keeps a lone bracket from being taken for a pair and the slice below from getting a
    // negative length.
    const bool isClosed = group.size() >= 2 && group.back() == closingBracketOf(opening);
    if (opening == u'<' || !isClosed) {
        return false;
    }
    const QStringView content = group.sliced(1, group.size() - 2);
    // The limit applies to the content without its brackets: "[regional]" holds exactly 8
    // characters and stays, "[South African]" holds 13 and goes. A ";" marks a list of forms, so
    // "{a; b}" goes although it holds only 4 characters.
    return content.size() <= shortAnnotationLength && !content.contains(u';');
}

bool hasLetter(QStringView text)
{
    for (const QChar c : text) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// Example sentences end with a full stop after more than one word, or ask or exclaim; quotes
// and ellipses mark quoted speech and elided phrases.
bool isSentenceLike(QStringView headword)
{
    // One of these characters anywhere rejects the headword, not just one at the end.
    static const QString marks = QStringLiteral("?!\"\u201E\u201C\u201D\u00AB\u00BB\u2026");
    for (const QChar c : headword) {
        if (marks.contains(c)) {
            return true;
        }
    }
    // Three dots need a test of their own, as the loop above looks at single characters and a
    // single full stop must not reject a word. An abbreviation such as "usw." passes because it
    // has no space, while "Come here." is taken for a sentence.
    return headword.contains(QLatin1StringView("...")) ||
           (headword.endsWith(u'.') && headword.contains(u' '));
}

} // namespace

double labelWeight(QStringView synonym)
{
    // A label has to equal an entry of these two lists exactly, including case and full stop. A
    // label that matches neither counts as a subject, so one left out of the marked list weighs
    // 0.85 instead of 0.3.
    static const QStringList nationalVarieties{QStringLiteral("Br."), QStringLiteral("Am."),
                                               QStringLiteral("Dt."), QStringLiteral("eAm."),
                                               QStringLiteral("eBr.")};
    // Register, region and age: a word a reader would not give first.
    static const QStringList markedLabels{QStringLiteral("coll."),
                                          QStringLiteral("ugs."),
                                          QStringLiteral("slang"),
                                          QStringLiteral("geh."),
                                          QStringLiteral("formal"),
                                          QStringLiteral("obs."),
                                          QStringLiteral("veraltet"),
                                          QStringLiteral("veraltend"),
                                          QStringLiteral("dated"),
                                          QStringLiteral("archaic"),
                                          QStringLiteral("poet."),
                                          QStringLiteral("rare"),
                                          QStringLiteral("selten"),
                                          QStringLiteral("pej."),
                                          QStringLiteral("humor."),
                                          QStringLiteral("vulg."),
                                          QStringLiteral("übtr."),
                                          QStringLiteral("fig."),
                                          QStringLiteral("Jugendsprache"),
                                          QStringLiteral("Kindersprache"),
                                          QStringLiteral("children’s speech"),
                                          QStringLiteral("Norddt."),
                                          QStringLiteral("Süddt."),
                                          QStringLiteral("Mittelwestdt."),
                                          QStringLiteral("Ostdt."),
                                          QStringLiteral("Westdt."),
                                          QStringLiteral("Ös."),
                                          QStringLiteral("Schw."),
                                          QStringLiteral("Bayr."),
                                          QStringLiteral("BW"),
                                          QStringLiteral("Westös."),
                                          QStringLiteral("Ostös."),
                                          QStringLiteral("Südtirol"),
                                          QStringLiteral("Lux."),
                                          QStringLiteral("Austr."),
                                          QStringLiteral("NZ"),
                                          QStringLiteral("Sc."),
                                          QStringLiteral("Irish"),
                                          QStringLiteral("Can."),
                                          QStringLiteral("Ind."),
                                          QStringLiteral("South African"),
                                          QStringLiteral("dialect"),
                                          QStringLiteral("regional"),
                                          QStringLiteral("DDR"),
                                          QStringLiteral("alt"),
                                          QStringLiteral("altertümlich"),
                                          QStringLiteral("altertümelnd"),
                                          QStringLiteral("becoming dated"),
                                          QStringLiteral("literary"),
                                          QStringLiteral("iron."),
                                          QStringLiteral("euphem."),
                                          QStringLiteral("disapproving"),
                                          QStringLiteral("Jägersprache"),
                                          QStringLiteral("Mitteldt."),
                                          QStringLiteral("Nordostdt."),
                                          QStringLiteral("Nordwestdt."),
                                          QStringLiteral("Mittelostdt."),
                                          QStringLiteral("Südwestdt."),
                                          QStringLiteral("Sachsen"),
                                          QStringLiteral("Berlin"),
                                          QStringLiteral("Franken"),
                                          QStringLiteral("Tirol"),
                                          QStringLiteral("Wien"),
                                          QStringLiteral("Ir."),
                                          QStringLiteral("Irl."),
                                          QStringLiteral("Aus."),
                                          QStringLiteral("Northern English"),
                                          QStringLiteral("former name")};
    constexpr double nationalVarietyWeight = 0.9;
    constexpr double subjectWeight = 0.85;
    constexpr double markedWeight = 0.3;
    // Only ever lowered by the loop, so the order of the labels does not matter: "[coll.] [Br.]"
    // goes from 1 to 0.3 and stays there, and "[Br.] [coll.]" goes to 0.9 and then to 0.3.
    double weight = 1;
    for (qsizetype i = 0; i < synonym.size();) {
        if (!isOpeningBracket(synonym[i])) {
            ++i;
            continue;
        }
        const qsizetype end = groupEnd(synonym, i);
        // Groups in other brackets are stepped over without changing the weight. The length test
        // keeps the slice for the label from getting a negative size when the group is a single
        // "[".
        if (synonym[i] == u'[' && end - i >= 2) {
            const QStringView label = synonym.sliced(i + 1, end - i - 2);
            weight = std::min(weight, nationalVarieties.contains(label) ? nationalVarietyWeight
                                      : markedLabels.contains(label)    ? markedWeight
                                                                        : subjectWeight);
        }
        i = end;
    }
    return weight;
}

std::optional<QString> headwordOf(QStringView synonym, DictionaryLanguage language)
{
    QString headword = withoutAnnotations(synonym);
    // The space in "to " keeps words such as "today" whole. The prefix goes before the words are
    // counted, so it uses up none of them: "to take care of" becomes "take care of", which has
    // three words and passes.
    if (language == DictionaryLanguage::english && headword.startsWith(QLatin1StringView("to "))) {
        headword.remove(0, 3);
    }
    // These tests see the stripped text, so a slash or question mark inside a removed annotation
    // does not count against the headword. Words are counted by the spaces between them: two
    // spaces make three words and pass, three spaces make four and fail.
    if (!hasLetter(headword) || headword.contains(u'/') || isSentenceLike(headword) ||
        headword.count(u' ') >= maxHeadwordWords) {
        return std::nullopt;
    }
    return headword;
}

QString translationText(QStringView synonym)
{
    QString out;
    out.reserve(synonym.size());
    for (qsizetype i = 0; i < synonym.size();) {
        if (isOpeningBracket(synonym[i])) {
            const qsizetype end = groupEnd(synonym, i);
            const QStringView group = synonym.sliced(i, end - i);
            // A dropped group leaves a space so that the words around it do not run together. The
            // call to simplified() below merges the surplus: "to go {went; gone} home" becomes "to
            // go home", and a synonym that was nothing but a dropped group becomes empty.
            out += keepsInTranslation(group) ? group.toString() : QStringLiteral(" ");
            i = end;
            continue;
        }
        out += synonym[i];
        ++i;
    }
    return out.simplified();
}

} // namespace vellumora::dictionary
