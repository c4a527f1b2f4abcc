#pragma once

#include "tools/EntryText.h"
#include "tools/FrequencyTable.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace vellumora::dictionary {

// One row of the dictionary: a headword of one language with its translations, best first.
struct DictionaryEntry {
    DictionaryLanguage language = DictionaryLanguage::german;
    QString headword;
    QString fold; // the headword's search key, exactly as lookups fold what users type
    QStringList translations;
    double score = 0;
    double relImportance = 0; // the score scaled to 0..1 within the language
    QStringList forms = {};   // inflected forms that find it too ("ging" for gehen)
};

// What the lines of the word list turned out to be.
struct LineCounts {
    qint64 entries = 0;
    qint64 ignorable = 0;
    qint64 missingSeparator = 0;
    qint64 unequalSenses = 0;
    qint64 emptySide = 0;

    [[nodiscard]] qint64 malformed() const { return missingSeparator + unequalSenses + emptySide; }
};

// Turns lines of the word list into one entry per language and headword, in both directions.
// Headwords come from the main sense of some line (the first one, before any "|"); inflections
// and examples in later senses add their translations and weight but make no headword of their
// own.
//
// How common a word is comes from the frequency tables when they list it: its commonness is
// ln(200,000 / rank), so both languages, counted in the same kind of text, share one scale. A
// phrase is as common as its rarest word.
//
// Translations of a headword are merged from every line where it appears, variants of one word
// ("to give", "to give sth. (to sb.)") into one, and ranked by how strongly they are tied to
// it: each pairing adds 1 in a line's main sense and 1/2 in a later one, divided by (1 + the
// headword's place among its synonyms) and by (1 + the translation's place among its synonyms),
// as lists name the usual word first, and scaled down where either side carries a label
// (regional, colloquial, elevated, dated, a subject: the usual word has none; see labelWeight)
// or the translation is a phrase longer than the headword. A German and an English verb phrase
// paired in a sense pair their verbs too, at 1/10 ("ein Auto fahren :: to drive a car" pairs
// fahren with drive, which no line pairs alone), leaving out the auxiliaries and modal verbs
// that carry no meaning of the phrase (sein, müssen; be, have). That weight is raised by how common
// the translation is, (1 + commonness)^3, with every word among the 200 most frequent counted
// alike, and then by how much the translation, looked up the other way, means the headword:
// 1 + the share of its own weights that points back + 1 when its own first translation is the
// headword. "Haus" is mostly "house" while "Geschlecht" is mostly "sex" and "gender", so
// "house" lists Haus before Geschlecht although both lines pair them alike; "machen" lists
// "to make" before "to shake a leg [coll.]". Where less than 1 % of a translation's own weights
// points back, the headword is a rare sense of it, and it counts as common only in that sense:
// its commonness is lowered by ln(0.01 / share) ("sticky", mostly klebrig, is no commoner than
// "muggy" where it means schwül). Last, the list's phrases and examples tell which
// sense is the everyday one, as they use it far more often: the weight is raised by the square
// root of 1 + the number of senses anywhere in the list, phrases and examples included, that
// hold the headword on one side and the translation on the other, each as a word of its own
// ("make" lists machen before unternehmen, as "einen Fehler machen :: to make a mistake" and
// hundreds more pair them, while one line pairs each). An English word that is a verb or adjective
// as well as a noun lists the German verb or adjective before the noun made of it (play: spielen
// before Spiel; green: grün before Grün) where the list pairs both about equally, the verb is no
// rarer in German and carries no label; likewise any German verb paired about as strongly as the
// noun that would lead, where the English verb is in everyday use (its -ing form is about as common
// as the word: walk lists gehen before Weg, stand stehen before Stand). An adjective goes before
// its form in -e, which the frequency tables count as its inflected form too (long: lang before
// lange). Ties keep the order of the list.
//
// The score ranks everyday words above rare ones, on one scale for both languages:
//   usage + 1/2 ln(1 + main senses) + 1/4 ln(1 + later senses)
//   - 0.03 per character - 1 per word beyond the first,
// where usage is 2 x commonness for a headword the frequency tables list, so that the language
// that uses a word more lists it first, and otherwise 1/2 ln(1 + uses per million words), with
// `uses` how often the headword's rarest word occurs anywhere on its side of the list (examples
// included, which is where everyday words recur): it orders the many words that the tables do
// not list.
class DictionaryBuilder {
public:
    // Beyond this many the translations are rare senses that a reader scrolls past, and the
    // row grows wider for every lookup that touches it.
    static constexpr int defaultMaxTranslations = 8;

    explicit DictionaryBuilder(WordFrequencies frequencies = {},
                               int maxTranslations = defaultMaxTranslations);

    void addLine(QStringView line);
    // Every line of a whole word list.
    void addText(QStringView text);

    [[nodiscard]] const LineCounts& lineCounts() const noexcept { return m_lineCounts; }

    // The finished entries of both languages, ordered by search key, then language and headword.
    [[nodiscard]] std::vector<DictionaryEntry> entries();

private:
    struct Candidate {
        QString text;
        QString headword; // the translation as a headword of the other language; may be empty
        double weight = 0;
        double textWeight = 0;  // the weight of the one pairing that `text` was shown in
        double plainWeight = 0; // `weight` raised by the translation's commonness
        qint64 firstSeen = 0;
        // Paired in some line with the English headword as a verb ("to walk").
        bool pairedWithVerb = false;
        // Senses anywhere in the list, phrases and examples included, whose one side holds the
        // headword and whose other side holds this translation.
        int sharedSenses = 0;
    };
    struct Accumulator {
        int mainSenses = 0;
        int laterSenses = 0;
        std::vector<Candidate> candidates;
    };

    // A translation as shown, and as a headword of its own language (empty when it is none).
    // A synonym of one side of a sense, read once for both roles: headword of its own side and
    // translation of the other's.
    struct Translation {
        QString text;
        QString headword;       // empty when the synonym is no headword
        double labelWeight = 1; // below 1 when the synonym carries a usage or subject label
    };

    static std::vector<Translation> translations(DictionaryLanguage language,
                                                 const QStringList& synonyms);
    void addSide(DictionaryLanguage language, const std::vector<Translation>& synonyms,
                 const std::vector<Translation>& translations, bool isMainSense);
    void addPairing(Accumulator& accumulator, const QString& text, const QString& headword,
                    double weight, bool asVerb);
    void notePhraseHeads(const std::vector<Translation>& german,
                         const std::vector<Translation>& english, bool isMainSense);
    // Pairs the verbs that phrases are made of, once every headword is known.
    void addPhraseHeads();
    void countWords(QStringView line);
    [[nodiscard]] double usesPerMillion(DictionaryLanguage language, const QString& headword) const;
    [[nodiscard]] double commonness(DictionaryLanguage language, const QString& headword) const;
    [[nodiscard]] double score(DictionaryLanguage language, const QString& headword,
                               const Accumulator& accumulator) const;
    // Sets every candidate's plainWeight, which ranking and reciprocity both read.
    void weighByFrequency();
    // Sets every candidate's sharedSenses.
    void countSharedSenses();
    // How much `candidate`, looked up the other way, means `headword`; none where it is no
    // headword of its own.
    struct Reciprocity {
        double share = 0; // of its own weights, the share that points back
        bool isFirstTranslation = false;
    };
    [[nodiscard]] std::optional<Reciprocity> reciprocity(DictionaryLanguage language,
                                                         const QString& headword,
                                                         const Candidate& candidate) const;
    [[nodiscard]] double translationCommonness(DictionaryLanguage language,
                                               const Candidate& candidate) const;
    static double weighedByCommonness(double weight, double commonness);
    // `candidate`'s weight raised by how common it is in the sense of `headword` and by
    // reciprocity, before the shared senses count.
    [[nodiscard]] double pairedWeight(DictionaryLanguage language, const QString& headword,
                                      const Candidate& candidate) const;
    [[nodiscard]] QStringList rankedTranslations(DictionaryLanguage language,
                                                 const QString& headword,
                                                 const Accumulator& accumulator) const;
    // A translation and the weight it is listed by.
    struct Ranked {
        const Candidate* candidate;
        double weight;
        // `weight` before the shared senses count: what the rules below compare, as the list's
        // phrases use one word of such a pair for both (German inflects lang as lange).
        double paired;
    };
    // Among the German translations of the English `headword`.
    void preferEverydayVerb(const QString& headword, std::vector<Ranked>& ranked) const;
    static void preferAdjectiveToItsFormInE(std::vector<Ranked>& ranked);
    static double sharedSenseFactor(const Candidate& candidate);

    WordFrequencies m_frequencies;
    int m_maxTranslations;
    LineCounts m_lineCounts;
    qint64 m_pairings = 0;
    std::array<QHash<QString, Accumulator>, 2> m_headwords;
    // The verbs of a German and an English verb phrase that a sense pairs.
    struct PhraseHead {
        QString germanVerb;
        QString englishVerb;
        double weight = 0;
    };
    std::vector<PhraseHead> m_phraseHeads;
    // Words are counted as views into the lower-cased lines kept here, so that counting the
    // millions of words of the list allocates only for the lines; the shared senses are counted
    // from them once every translation is known.
    std::vector<QString> m_lowerCasedText;
    std::array<QHash<QStringView, int>, 2> m_wordUses;
    std::array<qint64, 2> m_wordTotals{};
};

} // namespace vellumora::dictionary
