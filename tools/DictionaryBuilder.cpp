#include "tools/DictionaryBuilder.h"

#include "core/SearchKeys.h"
#include "tools/DingLine.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellumora::dictionary {

namespace {

constexpr double laterSenseWeight = 0.5;
constexpr double characterPenalty = 0.03;
constexpr double extraWordPenalty = 1.0;
// Commonness is ln(referenceRank / rank): positive for every listed word, 0 for unlisted ones.
constexpr double referenceRank = 200000;
// A translation longer than its headword is a phrase where a word usually exists: each word
// more halves its weight; a synonym that makes no headword at all (an example) weighs little.
constexpr double extraTranslationWordWeight = 0.5;
constexpr double unheadedTranslationWeight = 0.2;
// How strongly a translation's commonness counts against how the word list pairs it: the list
// often names an everyday word only in a later sense or beside a rarer synonym.
constexpr double translationFrequencyPower = 3;
// Among the most frequent words, which one a reader gives first is a matter of meaning, not of
// frequency: "Haus" is "house" although "home" is said more often. A translation counts as no
// commoner than the word of this rank.
constexpr double everydayRank = 200;
// How the parts of a headword's score weigh against each other.
constexpr double commonnessWeight = 2;
constexpr double listUsesWeight = 0.5;
constexpr double mainSensesWeight = 0.5;
constexpr double laterSensesWeight = 0.25;
// How close a verb or adjective must come to the noun made of it, among the translations of an
// English word, to be taken for the word's everyday sense.
constexpr double comparableWeight = 0.5;
// How much rarer than an English word its -ing form may be for the verb to count as the sense in
// everyday use: "walking" is half as common as "walk", "screening" a fifth of "screen".
constexpr double everydayVerbRarity = 2.5;
// How much a translation gains by the senses, phrases and examples included, that pair it with
// its headword: the list names everyday words in passing ("einen Fehler machen :: to make a
// mistake") far more often than its rare senses, while giving both a line of their own.
constexpr double sharedSensePower = 0.5;
// A verb paired only through the phrases made of it weighs as a synonym far down a line would.
constexpr double phraseHeadWeight = 0.1;
// Below this share of a translation's own pairings that point back to the headword, the
// headword is a rare sense of it, and its commonness is scaled down accordingly.
constexpr double rareSenseShare = 0.01;

std::size_t sideIndex(DictionaryLanguage language)
{
    return language == DictionaryLanguage::german ? 0 : 1;
}

// Letters, digits and the hyphens and apostrophes inside a word: "half-time" and "o'clock" are
// words of their own, as rare as they are, not as common as "half" and "clock".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == u'\u2019';
}

// Calls `visit` with every word of `text`.
template <typename Visit>
void forEachWord(QStringView text, Visit&& visit)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && isWordCharacter(text[i]);
        if (inWord && start < 0) {
            start = i;
        } else if (!inWord && start >= 0) {
            visit(text.sliced(start, i - start));
            start = -1;
        }
    }
}

DictionaryLanguage otherLanguage(DictionaryLanguage language)
{
    return language == DictionaryLanguage::german ? DictionaryLanguage::english
                                                  : DictionaryLanguage::german;
}

qsizetype wordCount(const QString& headword)
{
    return headword.count(u' ') + 1;
}

double phraseWeight(const QString& headword, const QString& translationHeadword)
{
    if (translationHeadword.isEmpty()) {
        return unheadedTranslationWeight;
    }
    const qsizetype extraWords =
        std::max<qsizetype>(wordCount(translationHeadword) - wordCount(headword), 0);
    return std::pow(extraTranslationWordWeight, double(extraWords));
}

// Whether the German `noun` is made of the German `word`: the verb or adjective written with a
// capital (Gehen of gehen, Grün of grün) or the verb's stem (Spiel of spielen, Lauf of laufen).
// A verb in "-n" (wellen, wurzeln) is no sign: it is spelt as the plural of the noun (Wellen,
// Wurzeln), which the frequency tables count for it.
bool isNounMadeOf(const QString& noun, const QString& word)
{
    if (noun.isEmpty() || !noun.front().isUpper() || word.isEmpty() || !word.front().isLower() ||
        noun.contains(u' ') || word.contains(u' ')) {
        return false;
    }
    const QString lowerCased = noun.toLower();
    return word == lowerCased || word == lowerCased + QLatin1StringView("en");
}

// The -ing forms an English verb may take: walking, driving (the e dropped), hugging (the last
// consonant doubled).
QStringList ingForms(const QString& verb)
{
    QStringList forms{verb + QLatin1StringView("ing")};
    if (verb.size() > 2 && verb.endsWith(u'e') && !verb.endsWith(QLatin1StringView("ee"))) {
        forms.append(verb.chopped(1) + QLatin1StringView("ing"));
    }
    if (verb.size() > 1 && verb.back().isLetter()) {
        forms.append(verb + verb.back() + QLatin1StringView("ing"));
    }
    return forms;
}

// The verbs that carry a phrase's tense, mood or modality rather than its meaning ("hungrig
// sein :: to be hungry", "etw. tun müssen :: to have to do sth."): the phrase's own verb is
// elsewhere.
bool isAuxiliary(const QString& verb)
{
    static const QSet<QString> auxiliaries{u"sein"_s,   u"haben"_s, u"werden"_s, u"dürfen"_s,
                                           u"können"_s, u"mögen"_s, u"müssen"_s, u"sollen"_s,
                                           u"wollen"_s, u"be"_s,    u"have"_s,   u"do"_s};
    return auxiliaries.contains(verb);
}

bool startsLowerCase(const QString& word)
{
    return !word.isEmpty() && word.front().isLower();
}

} // namespace

DictionaryBuilder::DictionaryBuilder(WordFrequencies frequencies, int maxTranslations)
    : m_frequencies(std::move(frequencies))
    , m_maxTranslations(std::max(maxTranslations, 1))
{
}

void DictionaryBuilder::addText(QStringView text)
{
    for (const QStringView line : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
        addLine(line);
    }
}

void DictionaryBuilder::addLine(QStringView line)
{
    const DingLine parsed = parseDingLine(line);
    switch (parsed.kind) {
    case LineKind::entry: ++m_lineCounts.entries; break;
    case LineKind::ignorable: ++m_lineCounts.ignorable; return;
    case LineKind::missingSeparator: ++m_lineCounts.missingSeparator; return;
    case LineKind::unequalSenses: ++m_lineCounts.unequalSenses; return;
    case LineKind::emptySide: ++m_lineCounts.emptySide; return;
    }

    countWords(line);
    for (std::size_t i = 0; i < parsed.senses.size(); ++i) {
        const DingSense& sense = parsed.senses[i];
        const bool isMainSense = i == 0;
        const std::vector<Translation> german =
            translations(DictionaryLanguage::german, sense.german);
        const std::vector<Translation> english =
            translations(DictionaryLanguage::english, sense.english);
        addSide(DictionaryLanguage::german, german, english, isMainSense);
        addSide(DictionaryLanguage::english, english, german, isMainSense);
        notePhraseHeads(german, english, isMainSense);
    }
}

void DictionaryBuilder::countWords(QStringView line)
{
    // The character data of a QString stays where it is when the vector moves the QString.
    const QString& text = m_lowerCasedText.emplace_back(line.toString().toLower());
    const qsizetype separator = text.indexOf(QLatin1StringView("::"));
    for (const DictionaryLanguage language :
         {DictionaryLanguage::german, DictionaryLanguage::english}) {
        const QStringView side = language == DictionaryLanguage::german
                                     ? QStringView(text).first(separator)
                                     : QStringView(text).sliced(separator);
        QHash<QStringView, int>& uses = m_wordUses[sideIndex(language)];
        qint64& total = m_wordTotals[sideIndex(language)];
        forEachWord(side, [&](QStringView word) {
            ++uses[word];
            ++total;
        });
    }
}

std::vector<DictionaryBuilder::Translation>
DictionaryBuilder::translations(DictionaryLanguage language, const QStringList& synonyms)
{
    std::vector<Translation> translations;
    translations.reserve(std::size_t(synonyms.size()));
    for (const QString& synonym : synonyms) {
        translations.push_back({translationText(synonym),
                                headwordOf(synonym, language).value_or(QString()),
                                labelWeight(synonym)});
    }
    return translations;
}

void DictionaryBuilder::addSide(DictionaryLanguage language,
                                const std::vector<Translation>& synonyms,
                                const std::vector<Translation>& translations, bool isMainSense)
{
    for (std::size_t headwordPlace = 0; headwordPlace < synonyms.size(); ++headwordPlace) {
        const Translation& synonym = synonyms[headwordPlace];
        if (synonym.headword.isEmpty()) {
            continue;
        }
        const QString& headword = synonym.headword;
        Accumulator& accumulator = m_headwords[sideIndex(language)][headword];
        ++(isMainSense ? accumulator.mainSenses : accumulator.laterSenses);
        const double senseWeight = (isMainSense ? 1.0 : laterSenseWeight) * synonym.labelWeight;
        const bool asVerb = language == DictionaryLanguage::english &&
                            synonym.text.startsWith(QLatin1StringView("to "));
        for (std::size_t place = 0; place < translations.size(); ++place) {
            const Translation& translation = translations[place];
            if (translation.text.isEmpty()) {
                continue;
            }
            const double weight = senseWeight * translation.labelWeight *
                                  phraseWeight(headword, translation.headword) /
                                  (double(1 + headwordPlace) * double(1 + place));
            addPairing(accumulator, translation.text, translation.headword, weight, asVerb);
        }
    }
}

void DictionaryBuilder::addPairing(Accumulator& accumulator, const QString& text,
                                   const QString& headword, double weight, bool asVerb)
{
    // Variants of one word ("to give", "to give sth. (to sb.)") are one translation, shown as
    // the variant that pairs most strongly. Headwords have few distinct translations; a scan
    // beats a hash per headword.
    const auto found = std::find_if(accumulator.candidates.begin(), accumulator.candidates.end(),
                                    [&](const Candidate& candidate) {
                                        return headword.isEmpty() ? candidate.text == text
                                                                  : candidate.headword == headword;
                                    });
    if (found == accumulator.candidates.end()) {
        accumulator.candidates.push_back({.text = text,
                                          .headword = headword,
                                          .weight = weight,
                                          .textWeight = weight,
                                          .firstSeen = m_pairings,
                                          .pairedWithVerb = asVerb});
    } else {
        found->weight += weight;
        found->pairedWithVerb = found->pairedWithVerb || asVerb;
        if (weight > found->textWeight) {
            found->text = text;
            found->textWeight = weight;
        }
    }
    ++m_pairings;
}

void DictionaryBuilder::notePhraseHeads(const std::vector<Translation>& german,
                                        const std::vector<Translation>& english, bool isMainSense)
{
    // A German verb phrase ends in its verb, an English one begins with it: "ein Fahrzeug
    // fahren :: to drive a vehicle" pairs fahren with drive, where the list may have no line
    // of the two words alone.
    for (const Translation& phrase : german) {
        const qsizetype lastSpace = phrase.headword.lastIndexOf(u' ');
        if (lastSpace < 0) {
            continue;
        }
        const QString verb = phrase.headword.sliced(lastSpace + 1);
        if (!startsLowerCase(verb) || !verb.endsWith(u'n') || isAuxiliary(verb)) {
            continue;
        }
        for (const Translation& translation : english) {
            const qsizetype space = translation.headword.indexOf(u' ');
            if (space < 0 || !translation.text.startsWith(QLatin1StringView("to "))) {
                continue;
            }
            QString englishVerb = translation.headword.first(space);
            if (isAuxiliary(englishVerb)) {
                continue;
            }
            m_phraseHeads.push_back({verb, std::move(englishVerb),
                                     (isMainSense ? 1.0 : laterSenseWeight) * phraseHeadWeight *
                                         phrase.labelWeight * translation.labelWeight});
        }
    }
}

void DictionaryBuilder::addPhraseHeads()
{
    // Only between words that are headwords of their own: a phrase head adds a sense to a word,
    // never a word to the dictionary.
    QHash<QString, Accumulator>& germanWords = m_headwords[sideIndex(DictionaryLanguage::german)];
    QHash<QString, Accumulator>& englishWords = m_headwords[sideIndex(DictionaryLanguage::english)];
    for (const PhraseHead& head : m_phraseHeads) {
        const auto verb = germanWords.find(head.germanVerb);
        const auto englishVerb = englishWords.find(head.englishVerb);
        if (verb == germanWords.end() || englishVerb == englishWords.end() ||
            verb->mainSenses == 0 || englishVerb->mainSenses == 0) {
            continue;
        }
        addPairing(*verb, QLatin1StringView("to ") + head.englishVerb, head.englishVerb,
                   head.weight, false);
        addPairing(*englishVerb, head.germanVerb, head.germanVerb, head.weight, true);
    }
}

double DictionaryBuilder::usesPerMillion(DictionaryLanguage language, const QString& headword) const
{
    const QHash<QStringView, int>& uses = m_wordUses[sideIndex(language)];
    const QString lowerCased = headword.toLower();
    int rarestUses = std::numeric_limits<int>::max();
    forEachWord(lowerCased,
                [&](QStringView word) { rarestUses = std::min(rarestUses, uses.value(word)); });
    if (rarestUses == std::numeric_limits<int>::max()) {
        rarestUses = 0;
    }
    // Per million words of the side, so that both languages score on one scale.
    const double total = double(std::max<qint64>(m_wordTotals[sideIndex(language)], 1));
    return double(rarestUses) * 1e6 / total;
}

double DictionaryBuilder::commonness(DictionaryLanguage language, const QString& headword) const
{
    const FrequencyTable& table = m_frequencies.of(language);
    double rarest = std::numeric_limits<double>::max();
    forEachWord(headword, [&](QStringView word) {
        const std::optional<int> rank = table.rank(word);
        rarest = std::min(rarest, rank ? std::log(referenceRank / double(*rank)) : 0.0);
    });
    return rarest == std::numeric_limits<double>::max() ? 0 : rarest;
}

double DictionaryBuilder::score(DictionaryLanguage language, const QString& headword,
                                const Accumulator& accumulator) const
{
    // How often the word list itself uses a word only stands in for the frequency tables where
    // they do not list it: for a listed word it would blur which language uses it more.
    const double common = commonness(language, headword);
    const double usage = common > 0
                             ? commonnessWeight * common
                             : listUsesWeight * std::log1p(usesPerMillion(language, headword));
    return usage + mainSensesWeight * std::log1p(double(accumulator.mainSenses)) +
           laterSensesWeight * std::log1p(double(accumulator.laterSenses)) -
           characterPenalty * double(headword.size()) -
           extraWordPenalty * double(wordCount(headword) - 1);
}

std::optional<DictionaryBuilder::Reciprocity>
DictionaryBuilder::reciprocity(DictionaryLanguage language, const QString& headword,
                               const Candidate& candidate) const
{
    const QHash<QString, Accumulator>& others = m_headwords[sideIndex(otherLanguage(language))];
    const auto reverse = others.constFind(candidate.headword);
    if (reverse == others.cend()) {
        return std::nullopt;
    }
    double back = 0;
    double total = 0;
    const Candidate* main = nullptr;
    for (const Candidate& other : reverse->candidates) {
        total += other.plainWeight;
        if (other.headword == headword) {
            back += other.plainWeight;
        }
        if (main == nullptr || other.plainWeight > main->plainWeight) {
            main = &other;
        }
    }
    if (total <= 0) {
        return std::nullopt;
    }
    return Reciprocity{.share = back / total,
                       .isFirstTranslation = main != nullptr && main->headword == headword};
}

double DictionaryBuilder::pairedWeight(DictionaryLanguage language, const QString& headword,
                                       const Candidate& candidate) const
{
    const std::optional<Reciprocity> back = reciprocity(language, headword, candidate);
    if (!back) {
        return candidate.plainWeight;
    }
    // The translation's own main sense counts once more when it is the headword.
    const double pointsBack = back->share + (back->isFirstTranslation ? 1 : 0);
    if (back->share >= rareSenseShare) {
        return candidate.plainWeight * (1 + pointsBack);
    }
    // A word that is common in other senses is only as common in this one as the share of its
    // pairings that mean the headword: "sticky" is mostly klebrig, and is as rare as "sultry"
    // when it means schwül.
    const double inThisSense = back->share > 0
                                   ? std::max(translationCommonness(language, candidate) -
                                                  std::log(rareSenseShare / back->share),
                                              0.0)
                                   : 0;
    return weighedByCommonness(candidate.weight, inThisSense) * (1 + pointsBack);
}

QStringList DictionaryBuilder::rankedTranslations(DictionaryLanguage language,
                                                  const QString& headword,
                                                  const Accumulator& accumulator) const
{
    std::vector<Ranked> ranked;
    ranked.reserve(accumulator.candidates.size());
    for (const Candidate& candidate : accumulator.candidates) {
        const double paired = pairedWeight(language, headword, candidate);
        ranked.push_back({&candidate, paired * sharedSenseFactor(candidate), paired});
    }
    // An English word that is a verb or an adjective as well as a noun is looked up for the
    // verb or the adjective more often, while the word list pairs it with the German noun made
    // of that verb as often (play: Spiel, spielen; green: Grün, grün): where the list pairs both
    // about equally and German uses the verb no less than the noun, the verb takes the noun's
    // place. Where the noun is the everyday sense, the verb is rarer ("schulen" for school),
    // hardly paired ("betten" for bed) or a special sense with a label ("buch [comp.]", a
    // typeface, for book).
    if (language == DictionaryLanguage::english) {
        for (Ranked& word : ranked) {
            Ranked* noun = nullptr;
            for (Ranked& other : ranked) {
                if (isNounMadeOf(other.candidate->headword, word.candidate->headword) &&
                    (noun == nullptr || other.weight > noun->weight)) {
                    noun = &other;
                }
            }
            if (noun != nullptr && noun->weight > word.weight &&
                word.paired >= comparableWeight * noun->paired &&
                !word.candidate->text.contains(u'[') &&
                commonness(DictionaryLanguage::german, word.candidate->headword) >=
                    commonness(DictionaryLanguage::german, noun->candidate->headword)) {
                std::swap(noun->weight, word.weight);
            }
        }
        preferEverydayVerb(headword, ranked);
        preferAdjectiveToItsFormInE(ranked);
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& left, const Ranked& right) {
        if (left.weight != right.weight) {
            return left.weight > right.weight;
        }
        return left.candidate->firstSeen < right.candidate->firstSeen;
    });
    QStringList texts;
    const std::size_t kept = std::min(ranked.size(), std::size_t(m_maxTranslations));
    for (std::size_t i = 0; i < kept; ++i) {
        texts.append(ranked[i].candidate->text);
    }
    return texts;
}

void DictionaryBuilder::preferEverydayVerb(const QString& headword,
                                           std::vector<Ranked>& ranked) const
{
    // An English word that is a verb as well as a noun, whose verb is in everyday use (walk,
    // stand, wear), is looked up for the verb more often; the word list often pairs it with a
    // German noun first (walk: Weg; stand: Stand). Where a noun would lead while the list pairs
    // a German verb about as strongly, and German uses that verb no less, the verb takes the
    // noun's place. How common the English verb is shows in its -ing form, which the
    // frequency tables count for the verb alone; where that is much rarer than the word
    // (screening, springing), the noun stays the everyday sense.
    if (ranked.empty() || headword.contains(u' ')) {
        return;
    }
    double verbUse = 0;
    for (const QString& form : ingForms(headword.toLower())) {
        verbUse = std::max(verbUse, commonness(DictionaryLanguage::english, form));
    }
    if (verbUse <= 0 || verbUse < commonness(DictionaryLanguage::english, headword) -
                                      std::log(everydayVerbRarity)) {
        return;
    }
    const auto heaviest = [](const Ranked& left, const Ranked& right) {
        return left.weight < right.weight;
    };
    Ranked& first = *std::max_element(ranked.begin(), ranked.end(), heaviest);
    const QString& noun = first.candidate->headword;
    if (noun.isEmpty() || !noun.front().isUpper() || first.candidate->pairedWithVerb) {
        return;
    }
    Ranked* verb = nullptr;
    for (Ranked& other : ranked) {
        const Candidate& candidate = *other.candidate;
        if (candidate.pairedWithVerb && startsLowerCase(candidate.headword) &&
            !candidate.headword.contains(u' ') && !candidate.text.contains(u'[') &&
            (verb == nullptr || other.weight > verb->weight)) {
            verb = &other;
        }
    }
    if (verb != nullptr && verb->paired >= comparableWeight * first.paired &&
        commonness(DictionaryLanguage::german, verb->candidate->headword) >=
            commonness(DictionaryLanguage::german, noun)) {
        std::swap(first.weight, verb->weight);
    }
}

double DictionaryBuilder::sharedSenseFactor(const Candidate& candidate)
{
    return std::pow(1 + candidate.sharedSenses, sharedSensePower);
}

void DictionaryBuilder::preferAdjectiveToItsFormInE(std::vector<Ranked>& ranked)
{
    // A German adjective's form in -e is also its inflected form (lange: "for long" and "die
    // lange Nacht"), so the frequency tables and the list's phrases count both uses for it:
    // where the lines pair the two about equally, the adjective itself leads (long: lang
    // before lange).
    for (Ranked& base : ranked) {
        const QString& adjective = base.candidate->headword;
        if (!startsLowerCase(adjective)) {
            continue;
        }
        for (Ranked& formInE : ranked) {
            if (formInE.weight > base.weight && base.paired >= comparableWeight * formInE.paired &&
                formInE.candidate->headword.size() == adjective.size() + 1 &&
                formInE.candidate->headword.startsWith(adjective) &&
                formInE.candidate->headword.endsWith(u'e')) {
                std::swap(formInE.weight, base.weight);
            }
        }
    }
}

void DictionaryBuilder::countSharedSenses()
{
    // Single words only: a sense shows a pairing of two words by holding each on its side.
    std::array<QHash<QString, std::vector<Candidate*>>, 2> pairings;
    for (const DictionaryLanguage language :
         {DictionaryLanguage::german, DictionaryLanguage::english}) {
        auto& ofLanguage = pairings[sideIndex(language)];
        for (auto it = m_headwords[sideIndex(language)].begin();
             it != m_headwords[sideIndex(language)].end(); ++it) {
            if (it.key().contains(u' ')) {
                continue;
            }
            const QString prefix = it.key().toLower() + u'\t';
            for (Candidate& candidate : it->candidates) {
                if (!candidate.headword.isEmpty() && !candidate.headword.contains(u' ')) {
                    ofLanguage[prefix + candidate.headword.toLower()].push_back(&candidate);
                }
            }
        }
    }
    const auto wordsOf = [](const QStringList& synonyms) {
        std::vector<QStringView> words;
        for (const QString& synonym : synonyms) {
            forEachWord(synonym, [&words](QStringView word) { words.push_back(word); });
        }
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        return words;
    };
    QString key;
    const auto count = [&](DictionaryLanguage language, QStringView word, QStringView translation) {
        key.clear();
        key.append(word).append(u'\t').append(translation);
        const auto found = pairings[sideIndex(language)].constFind(key);
        if (found != pairings[sideIndex(language)].cend()) {
            for (Candidate* candidate : *found) {
                ++candidate->sharedSenses;
            }
        }
    };
    for (const QString& line : m_lowerCasedText) {
        const DingLine parsed = parseDingLine(line);
        for (const DingSense& sense : parsed.senses) {
            const std::vector<QStringView> english = wordsOf(sense.english);
            for (const QStringView german : wordsOf(sense.german)) {
                for (const QStringView word : english) {
                    count(DictionaryLanguage::german, german, word);
                    count(DictionaryLanguage::english, word, german);
                }
            }
        }
    }
}

double DictionaryBuilder::translationCommonness(DictionaryLanguage language,
                                                const Candidate& candidate) const
{
    return std::min(commonness(otherLanguage(language), candidate.headword),
                    std::log(referenceRank / everydayRank));
}

double DictionaryBuilder::weighedByCommonness(double weight, double commonness)
{
    return weight * std::pow(1 + commonness, translationFrequencyPower);
}

void DictionaryBuilder::weighByFrequency()
{
    for (const DictionaryLanguage language :
         {DictionaryLanguage::german, DictionaryLanguage::english}) {
        for (Accumulator& accumulator : m_headwords[sideIndex(language)]) {
            for (Candidate& candidate : accumulator.candidates) {
                candidate.plainWeight = weighedByCommonness(
                    candidate.weight, translationCommonness(language, candidate));
            }
        }
    }
}

std::vector<DictionaryEntry> DictionaryBuilder::entries()
{
    addPhraseHeads();
    weighByFrequency();
    countSharedSenses();
    std::vector<DictionaryEntry> entries;
    for (const DictionaryLanguage language :
         {DictionaryLanguage::german, DictionaryLanguage::english}) {
        const QHash<QString, Accumulator>& headwords = m_headwords[sideIndex(language)];
        const std::size_t first = entries.size();
        for (auto it = headwords.cbegin(); it != headwords.cend(); ++it) {
            if (it->mainSenses == 0 || it->candidates.empty()) {
                continue;
            }
            entries.push_back({language, it.key(), foldKey(it.key()),
                               rankedTranslations(language, it.key(), *it),
                               score(language, it.key(), *it), 0});
        }
        const auto [lowest, highest] = std::minmax_element(
            entries.begin() + std::ptrdiff_t(first), entries.end(),
            [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.score < b.score; });
        if (lowest == entries.end()) {
            continue;
        }
        const double range = highest->score - lowest->score;
        const double floor = lowest->score;
        for (auto entry = entries.begin() + std::ptrdiff_t(first); entry != entries.end();
             ++entry) {
            entry->relImportance = range > 0 ? (entry->score - floor) / range : 1.0;
        }
    }

    // SQLite compares text as UTF-8 bytes; QByteArray compares bytes unsigned, as memcmp does.
    struct SortKey {
        QByteArray fold;
        QByteArray headword;
    };
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (const DictionaryEntry& entry : entries) {
        keys.push_back({entry.fold.toUtf8(), entry.headword.toUtf8()});
    }
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].fold != keys[b].fold) {
            return keys[a].fold < keys[b].fold;
        }
        if (entries[a].language != entries[b].language) {
            return entries[a].language < entries[b].language;
        }
        return keys[a].headword < keys[b].headword;
    });
    std::vector<DictionaryEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(entries[index]));
    }
    return sorted;
}

} // namespace vellumora::dictionary
