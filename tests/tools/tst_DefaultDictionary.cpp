/*
 * Checks what real queries return from the dictionary that the build made. initTestCase() opens
 * one store that the tests share, and lookup() sends a query through it, waits for the reply and
 * keeps the SQL statements that ran. Some tests demand an exact id or order, while two measure a
 * share over many words and print the misses, so that the ranking may err on a few. A change to
 * the word list, the builder or the ranking can move these results.
 */
#include "core/DictionaryStore.h"
#include "core/SearchKeys.h"
#include "core/StoreInstrumentation.h"
#include "core/TranslationText.h"
#include "tests/support/LookupResults.h"
#include "tests/support/WaitForLookup.h"
#include "tools/FrequencyTable.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

using namespace vellumora;

namespace {

// An everyday word of one language and the first translations a bilingual reader accepts for
// it, as a copy puts them on the clipboard.
struct EverydayWord {
    // The language code as it stands before the slash in a result id, "de" or "en".
    QString lang;
    // Used as the query and as the rest of the id, so its capitals and umlauts have to be those of
    // the dictionary.
    QString headword;
    // Any one of these will do, in no order of preference. They are compared exactly with the text
    // from plainTranslation(), so capitals count and a German verb needs its "to": "to eat", not
    // "eat".
    QStringList acceptable;
};

// The most frequent nouns, verbs and adjectives of both languages, in both directions.
const std::vector<EverydayWord>& everydayWords()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Each row is looked up on its own, so the order of rows is free, but
    // everydayWordsTranslateFirst() wants at least 150 of them. Some words stand in both
    // languages, such as "Hand" and "hand", or "warm"; the language code keeps them apart.
    static const std::vector<EverydayWord> words{
        {u"de"_qs, u"Haus"_qs, {u"house"_qs, u"home"_qs}},
        {u"de"_qs, u"Mann"_qs, {u"man"_qs, u"husband"_qs}},
        {u"de"_qs, u"Frau"_qs, {u"woman"_qs, u"wife"_qs, u"Mrs"_qs}},
        {u"de"_qs, u"Kind"_qs, {u"child"_qs, u"kid"_qs}},
        {u"de"_qs, u"Tag"_qs, {u"day"_qs}},
        {u"de"_qs, u"Jahr"_qs, {u"year"_qs}},
        {u"de"_qs, u"Zeit"_qs, {u"time"_qs}},
        {u"de"_qs, u"Hand"_qs, {u"hand"_qs}},
        {u"de"_qs, u"Auge"_qs, {u"eye"_qs}},
        {u"de"_qs, u"Welt"_qs, {u"world"_qs}},
        {u"de"_qs, u"Leben"_qs, {u"life"_qs}},
        {u"de"_qs, u"Stadt"_qs, {u"town"_qs, u"city"_qs}},
        {u"de"_qs, u"Land"_qs, {u"country"_qs, u"land"_qs, u"state"_qs}},
        {u"de"_qs, u"Wasser"_qs, {u"water"_qs}},
        {u"de"_qs, u"Arbeit"_qs, {u"work"_qs, u"job"_qs, u"labour"_qs, u"labor"_qs}},
        {u"de"_qs, u"Schule"_qs, {u"school"_qs}},
        {u"de"_qs, u"Buch"_qs, {u"book"_qs}},
        {u"de"_qs, u"Tisch"_qs, {u"table"_qs, u"desk"_qs}},
        {u"de"_qs, u"Stuhl"_qs, {u"chair"_qs}},
        {u"de"_qs, u"Tür"_qs, {u"door"_qs}},
        {u"de"_qs, u"Fenster"_qs, {u"window"_qs}},
        {u"de"_qs, u"Auto"_qs, {u"car"_qs}},
        {u"de"_qs, u"Straße"_qs, {u"street"_qs, u"road"_qs}},
        {u"de"_qs, u"Geld"_qs, {u"money"_qs}},
        {u"de"_qs, u"Freund"_qs, {u"friend"_qs, u"boyfriend"_qs}},
        {u"de"_qs, u"Name"_qs, {u"name"_qs}},
        {u"de"_qs, u"Frage"_qs, {u"question"_qs}},
        {u"de"_qs, u"Weg"_qs, {u"way"_qs, u"path"_qs, u"road"_qs}},
        {u"de"_qs, u"Nacht"_qs, {u"night"_qs}},
        {u"de"_qs, u"Morgen"_qs, {u"morning"_qs, u"tomorrow"_qs}},
        {u"de"_qs, u"Woche"_qs, {u"week"_qs}},
        {u"de"_qs, u"Kopf"_qs, {u"head"_qs}},
        {u"de"_qs, u"Herz"_qs, {u"heart"_qs}},
        {u"de"_qs, u"Hund"_qs, {u"dog"_qs}},
        {u"de"_qs, u"Katze"_qs, {u"cat"_qs}},
        {u"de"_qs, u"Baum"_qs, {u"tree"_qs}},
        {u"de"_qs, u"Brot"_qs, {u"bread"_qs}},
        {u"de"_qs, u"Zimmer"_qs, {u"room"_qs}},
        {u"de"_qs, u"Bett"_qs, {u"bed"_qs}},
        {u"de"_qs, u"Vater"_qs, {u"father"_qs}},
        {u"de"_qs, u"Mutter"_qs, {u"mother"_qs}},
        {u"de"_qs, u"Bruder"_qs, {u"brother"_qs}},
        {u"de"_qs, u"Schwester"_qs, {u"sister"_qs}},
        {u"de"_qs, u"Sohn"_qs, {u"son"_qs}},
        {u"de"_qs, u"Tochter"_qs, {u"daughter"_qs}},
        {u"de"_qs, u"Essen"_qs, {u"food"_qs, u"meal"_qs}},
        {u"de"_qs, u"Wort"_qs, {u"word"_qs}},
        {u"de"_qs, u"Sprache"_qs, {u"language"_qs}},
        {u"de"_qs, u"Problem"_qs, {u"problem"_qs}},
        {u"de"_qs, u"Geschichte"_qs, {u"history"_qs, u"story"_qs}},
        {u"de"_qs, u"sein"_qs, {u"to be"_qs}},
        {u"de"_qs, u"haben"_qs, {u"to have"_qs}},
        {u"de"_qs, u"werden"_qs, {u"to become"_qs, u"to get"_qs, u"to be"_qs}},
        {u"de"_qs, u"machen"_qs, {u"to make"_qs, u"to do"_qs}},
        {u"de"_qs, u"gehen"_qs, {u"to go"_qs, u"to walk"_qs}},
        {u"de"_qs, u"kommen"_qs, {u"to come"_qs}},
        {u"de"_qs, u"sagen"_qs, {u"to say"_qs, u"to tell"_qs}},
        {u"de"_qs, u"sehen"_qs, {u"to see"_qs, u"to look"_qs}},
        {u"de"_qs, u"geben"_qs, {u"to give"_qs}},
        {u"de"_qs, u"wissen"_qs, {u"to know"_qs}},
        {u"de"_qs, u"nehmen"_qs, {u"to take"_qs}},
        {u"de"_qs, u"finden"_qs, {u"to find"_qs}},
        {u"de"_qs, u"denken"_qs, {u"to think"_qs}},
        {u"de"_qs, u"sprechen"_qs, {u"to speak"_qs, u"to talk"_qs}},
        {u"de"_qs, u"essen"_qs, {u"to eat"_qs}},
        {u"de"_qs, u"trinken"_qs, {u"to drink"_qs}},
        {u"de"_qs, u"schlafen"_qs, {u"to sleep"_qs}},
        {u"de"_qs, u"arbeiten"_qs, {u"to work"_qs}},
        {u"de"_qs, u"spielen"_qs, {u"to play"_qs}},
        {u"de"_qs, u"lesen"_qs, {u"to read"_qs}},
        {u"de"_qs, u"schreiben"_qs, {u"to write"_qs}},
        {u"de"_qs, u"kaufen"_qs, {u"to buy"_qs, u"to purchase"_qs}},
        {u"de"_qs, u"fahren"_qs, {u"to drive"_qs, u"to go"_qs, u"to ride"_qs}},
        {u"de"_qs, u"laufen"_qs, {u"to run"_qs, u"to walk"_qs}},
        {u"de"_qs, u"helfen"_qs, {u"to help"_qs}},
        {u"de"_qs, u"lernen"_qs, {u"to learn"_qs, u"to study"_qs}},
        {u"de"_qs, u"bringen"_qs, {u"to bring"_qs, u"to take"_qs}},
        {u"de"_qs, u"stehen"_qs, {u"to stand"_qs}},
        {u"de"_qs, u"liegen"_qs, {u"to lie"_qs, u"to be"_qs}},
        {u"de"_qs, u"sitzen"_qs, {u"to sit"_qs}},
        {u"de"_qs, u"fragen"_qs, {u"to ask"_qs}},
        {u"de"_qs, u"antworten"_qs, {u"to answer"_qs, u"to reply"_qs}},
        {u"de"_qs, u"brauchen"_qs, {u"to need"_qs}},
        {u"de"_qs, u"glauben"_qs, {u"to believe"_qs, u"to think"_qs}},
        {u"de"_qs, u"lieben"_qs, {u"to love"_qs}},
        {u"de"_qs, u"kennen"_qs, {u"to know"_qs}},
        {u"de"_qs, u"bleiben"_qs, {u"to stay"_qs, u"to remain"_qs}},
        {u"de"_qs, u"wohnen"_qs, {u"to live"_qs, u"to reside"_qs, u"to dwell"_qs}},
        {u"de"_qs, u"öffnen"_qs, {u"to open"_qs}},
        {u"de"_qs, u"schließen"_qs, {u"to close"_qs, u"to shut"_qs}},
        {u"de"_qs, u"gut"_qs, {u"good"_qs, u"well"_qs}},
        {u"de"_qs, u"schön"_qs, {u"beautiful"_qs, u"nice"_qs, u"lovely"_qs, u"pretty"_qs}},
        {u"de"_qs, u"groß"_qs, {u"big"_qs, u"large"_qs, u"great"_qs, u"tall"_qs}},
        {u"de"_qs, u"klein"_qs, {u"small"_qs, u"little"_qs}},
        {u"de"_qs, u"neu"_qs, {u"new"_qs}},
        {u"de"_qs, u"alt"_qs, {u"old"_qs}},
        {u"de"_qs, u"lang"_qs, {u"long"_qs}},
        {u"de"_qs, u"kurz"_qs, {u"short"_qs, u"brief"_qs}},
        {u"de"_qs,
         u"schnell"_qs,
         {u"fast"_qs, u"quick"_qs, u"quickly"_qs, u"rapid"_qs, u"rapidly"_qs}},
        {u"de"_qs, u"langsam"_qs, {u"slow"_qs, u"slowly"_qs}},
        {u"de"_qs, u"heiß"_qs, {u"hot"_qs}},
        {u"de"_qs, u"kalt"_qs, {u"cold"_qs}},
        {u"de"_qs, u"warm"_qs, {u"warm"_qs}},
        {u"de"_qs, u"hoch"_qs, {u"high"_qs, u"tall"_qs}},
        {u"de"_qs, u"richtig"_qs, {u"right"_qs, u"correct"_qs}},
        {u"de"_qs, u"falsch"_qs, {u"wrong"_qs, u"false"_qs, u"incorrect"_qs}},
        {u"de"_qs, u"leicht"_qs, {u"easy"_qs, u"light"_qs}},
        {u"de"_qs, u"schwer"_qs, {u"heavy"_qs, u"difficult"_qs, u"hard"_qs}},
        {u"de"_qs, u"jung"_qs, {u"young"_qs}},
        {u"de"_qs, u"glücklich"_qs, {u"happy"_qs, u"lucky"_qs}},
        {u"de"_qs, u"müde"_qs, {u"tired"_qs}},
        {u"de"_qs, u"krank"_qs, {u"ill"_qs, u"sick"_qs}},
        {u"de"_qs, u"billig"_qs, {u"cheap"_qs}},
        {u"de"_qs, u"teuer"_qs, {u"expensive"_qs, u"dear"_qs}},
        {u"de"_qs, u"voll"_qs, {u"full"_qs}},
        {u"de"_qs, u"leer"_qs, {u"empty"_qs}},
        {u"en"_qs, u"house"_qs, {u"Haus"_qs}},
        {u"en"_qs, u"man"_qs, {u"Mann"_qs, u"Mensch"_qs}},
        {u"en"_qs, u"woman"_qs, {u"Frau"_qs}},
        {u"en"_qs, u"child"_qs, {u"Kind"_qs}},
        {u"en"_qs, u"day"_qs, {u"Tag"_qs}},
        {u"en"_qs, u"year"_qs, {u"Jahr"_qs}},
        {u"en"_qs, u"time"_qs, {u"Zeit"_qs, u"Mal"_qs}},
        {u"en"_qs, u"hand"_qs, {u"Hand"_qs}},
        {u"en"_qs, u"eye"_qs, {u"Auge"_qs}},
        {u"en"_qs, u"world"_qs, {u"Welt"_qs}},
        {u"en"_qs, u"life"_qs, {u"Leben"_qs}},
        {u"en"_qs, u"city"_qs, {u"Stadt"_qs, u"Großstadt"_qs}},
        {u"en"_qs, u"country"_qs, {u"Land"_qs}},
        {u"en"_qs, u"water"_qs, {u"Wasser"_qs}},
        {u"en"_qs, u"work"_qs, {u"Arbeit"_qs, u"arbeiten"_qs}},
        {u"en"_qs, u"school"_qs, {u"Schule"_qs}},
        {u"en"_qs, u"book"_qs, {u"Buch"_qs}},
        {u"en"_qs, u"table"_qs, {u"Tisch"_qs, u"Tabelle"_qs}},
        {u"en"_qs, u"chair"_qs, {u"Stuhl"_qs}},
        {u"en"_qs, u"door"_qs, {u"Tür"_qs}},
        {u"en"_qs, u"window"_qs, {u"Fenster"_qs}},
        {u"en"_qs, u"car"_qs, {u"Auto"_qs, u"Wagen"_qs}},
        {u"en"_qs, u"street"_qs, {u"Straße"_qs}},
        {u"en"_qs, u"money"_qs, {u"Geld"_qs}},
        {u"en"_qs, u"friend"_qs, {u"Freund"_qs, u"Freundin"_qs}},
        {u"en"_qs, u"name"_qs, {u"Name"_qs}},
        {u"en"_qs, u"question"_qs, {u"Frage"_qs}},
        {u"en"_qs, u"way"_qs, {u"Weg"_qs, u"Art"_qs, u"Weise"_qs}},
        {u"en"_qs, u"night"_qs, {u"Nacht"_qs}},
        {u"en"_qs, u"morning"_qs, {u"Morgen"_qs, u"Vormittag"_qs}},
        {u"en"_qs, u"week"_qs, {u"Woche"_qs}},
        {u"en"_qs, u"head"_qs, {u"Kopf"_qs}},
        {u"en"_qs, u"heart"_qs, {u"Herz"_qs}},
        {u"en"_qs, u"dog"_qs, {u"Hund"_qs}},
        {u"en"_qs, u"cat"_qs, {u"Katze"_qs}},
        {u"en"_qs, u"tree"_qs, {u"Baum"_qs}},
        {u"en"_qs, u"bread"_qs, {u"Brot"_qs}},
        {u"en"_qs, u"room"_qs, {u"Zimmer"_qs, u"Raum"_qs}},
        {u"en"_qs, u"bed"_qs, {u"Bett"_qs}},
        {u"en"_qs, u"father"_qs, {u"Vater"_qs}},
        {u"en"_qs, u"mother"_qs, {u"Mutter"_qs}},
        {u"en"_qs, u"brother"_qs, {u"Bruder"_qs}},
        {u"en"_qs, u"sister"_qs, {u"Schwester"_qs}},
        {u"en"_qs, u"son"_qs, {u"Sohn"_qs}},
        {u"en"_qs, u"daughter"_qs, {u"Tochter"_qs}},
        {u"en"_qs, u"food"_qs, {u"Essen"_qs, u"Nahrung"_qs, u"Lebensmittel"_qs}},
        {u"en"_qs, u"word"_qs, {u"Wort"_qs}},
        {u"en"_qs, u"language"_qs, {u"Sprache"_qs}},
        {u"en"_qs, u"problem"_qs, {u"Problem"_qs}},
        {u"en"_qs, u"story"_qs, {u"Geschichte"_qs}},
        {u"en"_qs, u"be"_qs, {u"sein"_qs}},
        {u"en"_qs, u"have"_qs, {u"haben"_qs}},
        {u"en"_qs, u"make"_qs, {u"machen"_qs, u"herstellen"_qs}},
        {u"en"_qs, u"do"_qs, {u"tun"_qs, u"machen"_qs}},
        {u"en"_qs, u"go"_qs, {u"gehen"_qs, u"fahren"_qs}},
        {u"en"_qs, u"come"_qs, {u"kommen"_qs}},
        {u"en"_qs, u"say"_qs, {u"sagen"_qs}},
        {u"en"_qs, u"see"_qs, {u"sehen"_qs}},
        {u"en"_qs, u"give"_qs, {u"geben"_qs}},
        {u"en"_qs, u"know"_qs, {u"wissen"_qs, u"kennen"_qs}},
        {u"en"_qs, u"take"_qs, {u"nehmen"_qs}},
        {u"en"_qs, u"find"_qs, {u"finden"_qs}},
        {u"en"_qs, u"think"_qs, {u"denken"_qs, u"glauben"_qs, u"meinen"_qs}},
        {u"en"_qs, u"speak"_qs, {u"sprechen"_qs, u"reden"_qs}},
        {u"en"_qs, u"eat"_qs, {u"essen"_qs}},
        {u"en"_qs, u"drink"_qs, {u"trinken"_qs}},
        {u"en"_qs, u"sleep"_qs, {u"schlafen"_qs}},
        {u"en"_qs, u"play"_qs, {u"spielen"_qs}},
        {u"en"_qs, u"read"_qs, {u"lesen"_qs}},
        {u"en"_qs, u"write"_qs, {u"schreiben"_qs}},
        {u"en"_qs, u"buy"_qs, {u"kaufen"_qs}},
        {u"en"_qs, u"drive"_qs, {u"fahren"_qs}},
        {u"en"_qs, u"run"_qs, {u"laufen"_qs, u"rennen"_qs}},
        {u"en"_qs, u"help"_qs, {u"helfen"_qs, u"Hilfe"_qs}},
        {u"en"_qs, u"learn"_qs, {u"lernen"_qs}},
        {u"en"_qs, u"bring"_qs, {u"bringen"_qs}},
        {u"en"_qs, u"stand"_qs, {u"stehen"_qs}},
        {u"en"_qs, u"sit"_qs, {u"sitzen"_qs}},
        {u"en"_qs, u"ask"_qs, {u"fragen"_qs, u"bitten"_qs}},
        {u"en"_qs, u"answer"_qs, {u"antworten"_qs, u"Antwort"_qs, u"beantworten"_qs}},
        {u"en"_qs, u"need"_qs, {u"brauchen"_qs, u"benötigen"_qs}},
        {u"en"_qs, u"believe"_qs, {u"glauben"_qs}},
        {u"en"_qs, u"love"_qs, {u"lieben"_qs, u"Liebe"_qs}},
        {u"en"_qs, u"live"_qs, {u"leben"_qs, u"wohnen"_qs}},
        {u"en"_qs, u"open"_qs, {u"öffnen"_qs, u"offen"_qs, u"aufmachen"_qs}},
        {u"en"_qs, u"close"_qs, {u"schließen"_qs, u"zumachen"_qs, u"nah"_qs, u"nahe"_qs}},
        {u"en"_qs,
         u"get"_qs,
         {u"bekommen"_qs, u"kriegen"_qs, u"erhalten"_qs, u"holen"_qs, u"werden"_qs}},
        {u"en"_qs, u"good"_qs, {u"gut"_qs}},
        {u"en"_qs, u"beautiful"_qs, {u"schön"_qs}},
        {u"en"_qs, u"big"_qs, {u"groß"_qs}},
        {u"en"_qs, u"small"_qs, {u"klein"_qs}},
        {u"en"_qs, u"new"_qs, {u"neu"_qs}},
        {u"en"_qs, u"old"_qs, {u"alt"_qs}},
        {u"en"_qs, u"long"_qs, {u"lang"_qs}},
        {u"en"_qs, u"short"_qs, {u"kurz"_qs}},
        {u"en"_qs, u"fast"_qs, {u"schnell"_qs}},
        {u"en"_qs, u"slow"_qs, {u"langsam"_qs}},
        {u"en"_qs, u"hot"_qs, {u"heiß"_qs}},
        {u"en"_qs, u"cold"_qs, {u"kalt"_qs}},
        {u"en"_qs, u"warm"_qs, {u"warm"_qs}},
        {u"en"_qs, u"high"_qs, {u"hoch"_qs}},
        {u"en"_qs, u"right"_qs, {u"richtig"_qs, u"rechts"_qs, u"Recht"_qs, u"recht"_qs}},
        {u"en"_qs, u"wrong"_qs, {u"falsch"_qs}},
        {u"en"_qs, u"easy"_qs, {u"leicht"_qs, u"einfach"_qs}},
        {u"en"_qs, u"heavy"_qs, {u"schwer"_qs}},
        {u"en"_qs, u"young"_qs, {u"jung"_qs}},
        {u"en"_qs, u"happy"_qs, {u"glücklich"_qs, u"froh"_qs}},
        {u"en"_qs, u"tired"_qs, {u"müde"_qs}},
        {u"en"_qs, u"sick"_qs, {u"krank"_qs}},
        {u"en"_qs, u"cheap"_qs, {u"billig"_qs}},
        {u"en"_qs, u"expensive"_qs, {u"teuer"_qs}},
        {u"en"_qs, u"full"_qs, {u"voll"_qs}},
        {u"en"_qs, u"empty"_qs, {u"leer"_qs}},
        {u"en"_qs, u"green"_qs, {u"grün"_qs}},
    };
    return words;
}

// Words a learner knows: among the most frequent of their language in the frequency tables.
constexpr int knownWordRank = 10000;

} // namespace

// Real lookups on the dictionary the build made from the full word list.
class DefaultDictionaryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared, with initTestCase() before the
    // others. It does not run a slot ending in _data as a test of its own, but calls it to fill
    // the rows for the slot with the same name, so the two have to be renamed together.
    void initTestCase();
    void mainSenseComesFirst_data();
    void mainSenseComesFirst();
    void umlautTypedAsTwoLettersFindsIt();
    void sharpSAndCapitalsAgree();
    void everydayWordsLeadTheirPrefix();
    void typoFindsSubstringMatches();
    void everydayWordsTranslateFirst();
    void commonerLanguageComesFirst_data();
    void commonerLanguageComesFirst();
    void twoLetterPrefixesListKnownWords();
    void returnCopiesWhatAReaderExpects_data();
    void returnCopiesWhatAReaderExpects();

private:
    // Not a slot, so that Qt Test does not take it for a test.
    LookupReply lookup(const QString& query);

    // Empty until initTestCase() has succeeded; when that fails, Qt Test runs none of the tests,
    // so they can use it unchecked.
    std::unique_ptr<DictionaryStore> m_store;
    // The SQL of the latest lookup, in the order it was observed. Declared after the store and so
    // destroyed before it, which is why the store's observer needs a share of its own.
    std::shared_ptr<QStringList> m_statements = std::make_shared<QStringList>();
};

void DefaultDictionaryTest::initTestCase()
{
    // The path is set by the build as a macro. Without the file the run stops here with a clear
    // message instead of many failed lookups.
    const QString path = QStringLiteral(VELLUMORA_DEFAULT_DICTIONARY);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" was not built")));
    // The observer captures the list and not this object, so what it writes to lives for as long
    // as the store keeps the observer.
    m_store = std::make_unique<DictionaryStore>(
        50, 10, path,
        StoreInstrumentation{.statementObserver = [statements = m_statements](const QString& sql) {
            statements->append(sql);
        }});
}

LookupReply DefaultDictionaryTest::lookup(const QString& query)
{
    // Cleared first, so that what a test reads from the list belongs to this query alone.
    m_statements->clear();
    const std::optional<LookupReply> reply = test::waitForLookup(*m_store, query);
    // QVERIFY cannot be used here, because it leaves the function by a plain return and this one
    // has to return a reply. No answer before the time-out therefore ends the whole program.
    if (!reply) {
        qFatal("lookup of '%s' did not answer", qPrintable(query));
    }
    return *reply;
}

void DefaultDictionaryTest::mainSenseComesFirst_data()
{
    // The column names and types have to agree with the QFETCH lines of the test function, which
    // finds the values by them at run time.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedID");
    QTest::addColumn<QString>("expectedFirstTranslation");

    QTest::newRow("Haus") << u"Haus"_qs << u"de/Haus"_qs << u"house"_qs;
    // The translation is compared as the reply holds it, with its annotation: "Haus {n}" and not
    // "Haus".
    QTest::newRow("house") << u"house"_qs << u"en/house"_qs << u"Haus {n}"_qs;
}

void DefaultDictionaryTest::mainSenseComesFirst()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedID);
    QFETCH(QString, expectedFirstTranslation);
    const LookupReply reply = lookup(query);

    QVERIFY(!reply.results.isEmpty());
    QCOMPARE(reply.results.front().id(), expectedID);
    QCOMPARE(reply.results.front().translations.front(), expectedFirstTranslation);
}

void DefaultDictionaryTest::umlautTypedAsTwoLettersFindsIt()
{
    // Only asks that "Müller" is among the results, at any place, when its ü is typed as "ue".
    QVERIFY(test::resultIds(lookup(u"Mueller"_qs)).contains(u"de/Müller"_qs));
}

void DefaultDictionaryTest::sharpSAndCapitalsAgree()
{
    // Capitals are commonly written without ß, so "STRASSE" stands for "Straße". The replies are
    // compared as a whole, not only searched for the word: typing in capitals has to make no
    // difference. The check for the id keeps two equally empty replies from passing.
    const LookupReply written = lookup(u"Straße"_qs);
    const LookupReply shouted = lookup(u"STRASSE"_qs);

    QVERIFY(test::resultIds(written).contains(u"de/Straße"_qs));
    QCOMPARE(shouted, written);
}

void DefaultDictionaryTest::everydayWordsLeadTheirPrefix()
{
    const QStringList found = test::resultIds(lookup(u"ha"_qs));

    // Where each word stands is left open; it only has to be in the reply. The words come from
    // both languages, as one prefix searches them together.
    for (const QString& word : {u"de/haben"_qs, u"de/halten"_qs, u"de/Hand"_qs, u"de/hart"_qs,
                                u"de/Haus"_qs, u"en/have"_qs, u"en/hand"_qs}) {
        QVERIFY2(found.contains(word), qPrintable(word));
    }
    // The counter-check: without it a reply that listed every headword in "ha" would pass. This
    // long word begins with the same letters, so it has to lose its place to commoner ones.
    QVERIFY(!found.contains(u"de/Habilitationsschrift"_qs));
}

void DefaultDictionaryTest::typoFindsSubstringMatches()
{
    // This is "Gebrauch" without its first letter, so no search by prefix can reach that headword;
    // it can only be found inside.
    const LookupReply reply = lookup(u"ebrauch"_qs);

    // The list holds the statements of this lookup only, so its last entry is where the search
    // ended. It has to be a LIKE search, or the word was found by some other way than the one
    // tested here.
    QVERIFY(m_statements->last().contains(u"LIKE"_qs));
    QVERIFY(test::resultIds(reply).contains(u"de/Gebrauch"_qs));
}

void DefaultDictionaryTest::everydayWordsTranslateFirst()
{
    // Misses are gathered instead of failing at the first one, because the test judges the share
    // over the whole list.
    QStringList failures;
    for (const EverydayWord& word : everydayWords()) {
        const LookupReply reply = lookup(word.headword);
        const QString id = word.lang + u'/' + word.headword;
        // The same query can bring words of both languages, such as "de/warm" and "en/warm". The
        // result is therefore picked by its id and may stand anywhere in the reply;
        // commonerLanguageComesFirst() and returnCopiesWhatAReaderExpects() look at the order of
        // results.
        const auto found =
            std::find_if(reply.results.cbegin(), reply.results.cend(),
                         [&id](const LookupResult& result) { return result.id() == id; });
        // A word that was not found, or has no translations, gives an empty text. No list of
        // acceptable words holds one, so it counts as a miss and is printed with empty quotes.
        const QString first = found == reply.results.cend() || found->translations.isEmpty()
                                  ? QString()
                                  : found->translations.front();
        if (!word.acceptable.contains(plainTranslation(first))) {
            failures.append(QStringLiteral("%1 -> \"%2\" (acceptable: %3)")
                                .arg(id, first, word.acceptable.join(u", ")));
        }
    }
    const auto total = qsizetype(everydayWords().size());
    // Keeps the share meaningful: a list that had shrunk to a few words could pass without showing
    // much.
    QVERIFY(total >= 150);
    qInfo("%lld of %lld everyday words translate first as a reader would",
          static_cast<long long>(total - failures.size()), static_cast<long long>(total));
    // Printed before the verdict, so the misses can be seen in a passing run as well.
    for (const QString& failure : failures) {
        qInfo("  %s", qPrintable(failure));
    }
    // Three in a hundred may miss. For 150 words the bound is 145.5, so 146 have to be right: 4
    // misses pass and 5 fail.
    QVERIFY2(double(total - failures.size()) >= 0.97 * double(total),
             qPrintable(failures.join(u"; ")));
}

void DefaultDictionaryTest::commonerLanguageComesFirst_data()
{
    // Both ids have to be found, and the first has to stand before the second; other results may
    // stand between them.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedFirstID");
    QTest::addColumn<QString>("expectedSecondID");

    QTest::newRow("Tag") << u"Tag"_qs << u"de/Tag"_qs << u"en/tag"_qs;
    // Written in capitals, the query leaves the choice to the languages; written otherwise, it
    // asks for the headword written so (writtenFormComesFirst).
    QTest::newRow("Hut") << u"HUT"_qs << u"de/Hut"_qs << u"en/hut"_qs;
    // In small letters the English spelling is the one that was typed, while the German noun has a
    // capital, so this row and the next two expect the English word first.
    QTest::newRow("gift") << u"gift"_qs << u"en/gift"_qs << u"de/Gift"_qs;
    QTest::newRow("see") << u"see"_qs << u"en/see"_qs << u"de/See"_qs;
    QTest::newRow("bad") << u"bad"_qs << u"en/bad"_qs << u"de/Bad"_qs;
    // Both headwords are written alike, so the spelling cannot decide here and the row rests on
    // the ranking of the two languages.
    QTest::newRow("fast") << u"fast"_qs << u"de/fast"_qs << u"en/fast"_qs;
    QTest::newRow("Bank") << u"BANK"_qs << u"en/bank"_qs << u"de/Bank"_qs;
}

void DefaultDictionaryTest::commonerLanguageComesFirst()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedFirstID);
    QFETCH(QString, expectedSecondID);

    const QStringList found = test::resultIds(lookup(query));
    // Both checks are needed before the order is compared: indexOf() gives -1 for a missing id,
    // and -1 would count as standing before any other.
    QVERIFY(found.contains(expectedFirstID));
    QVERIFY(found.contains(expectedSecondID));
    QVERIFY2(found.indexOf(expectedFirstID) < found.indexOf(expectedSecondID),
             qPrintable(found.mid(0, 6).join(u", ")));
}

void DefaultDictionaryTest::twoLetterPrefixesListKnownWords()
{
    const QString data = QStringLiteral(VELLUMORA_FREQUENCY_DATA);
    const dictionary::FrequencyTable german =
        dictionary::FrequencyTable::load(data + u"/frequency-de.txt"_qs);
    const dictionary::FrequencyTable english =
        dictionary::FrequencyTable::load(data + u"/frequency-en.txt"_qs);
    const auto isKnown = [&](const LookupResult& result) {
        // Ranks are counted within one language, so a result is judged by the table of its own.
        // The headword is copied because remove() works in place. Without the Unicode option, \w
        // would match ASCII only, and ä, ö, ü and ß would be cut out of the words.
        const dictionary::FrequencyTable& table =
            result.lang == DictionaryLanguage::german ? german : english;
        // Marks that the word list writes into a few headwords ("Love.") are no words.
        const QStringList words =
            QString(result.headword)
                .remove(QRegularExpression(QStringLiteral("[^\\w\\s'-]"),
                                           QRegularExpression::UseUnicodePropertiesOption))
                .split(u' ', Qt::SkipEmptyParts);
        // A headword of several words is known only when each of them is. A word that is missing
        // from the table has no rank and counts as unknown; rank 10000 is still known, 10001 no
        // longer. A headword with nothing left after the clean-up passes, since all_of() is true
        // for an empty list.
        return std::all_of(words.cbegin(), words.cend(), [&table](const QString& word) {
            const std::optional<int> rank = table.rank(word);
            return rank && *rank <= knownWordRank;
        });
    };

    QStringList unknown;
    int checked = 0;
    for (const auto* table : {&german, &english}) {
        // The prefixes that begin the most of the language's 5,000 most frequent words.
        std::map<QString, int> prefixCounts;
        for (const QString& word : table->wordsByRank().mid(0, 5000)) {
            // The prefix is taken from the folded word, so words whose spellings fold alike count
            // under one prefix. Each word adds one, however frequent it is.
            const QString key = foldKey(word);
            // Also keeps first(2) within the key. A key with a digit, a hyphen or an apostrophe in
            // its first two places is left out.
            if (key.size() >= 2 && key[0].isLetter() && key[1].isLetter()) {
                ++prefixCounts[key.first(2)];
            }
        }
        // The map is sorted by prefix, and the stable sort keeps that order among equal counts, so
        // the choice of the top 40 is the same on each run.
        std::vector<std::pair<QString, int>> prefixes(prefixCounts.cbegin(), prefixCounts.cend());
        std::stable_sort(prefixes.begin(), prefixes.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        // Without std::min(), resize() would fill a shorter list up with empty prefixes.
        prefixes.resize(std::min<std::size_t>(prefixes.size(), 40));
        for (const auto& prefix : prefixes) {
            const LookupReply reply = lookup(prefix.first);
            const qsizetype top = std::min<qsizetype>(reply.results.size(), 10);
            // Each of these prefixes has to fill ten places. A shorter reply fails at once, so a
            // search that returned little could not pass on a good share alone.
            QVERIFY2(top == 10, qPrintable(prefix.first));
            for (qsizetype i = 0; i < top; ++i) {
                ++checked;
                if (!isKnown(reply.results[i])) {
                    unknown.append(prefix.first + u": "_qs + reply.results[i].id());
                }
            }
        }
    }
    qInfo("%lld of %d results of the top two-letter prefixes are words a learner knows",
          static_cast<long long>(checked - unknown.size()), checked);
    for (const QString& word : unknown) {
        qInfo("  %s", qPrintable(word));
    }
    // At least 99 in 100 have to be known. With 40 prefixes in each of the two languages and 10
    // results for each prefix, 800 are checked and 792 have to be known: 8 unknown ones pass and 9
    // fail.
    QVERIFY2(double(checked - unknown.size()) >= 0.99 * double(checked),
             qPrintable(unknown.join(u"; ")));
}

void DefaultDictionaryTest::returnCopiesWhatAReaderExpects_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("acceptable");
    // Why the ranking cannot give it yet; empty where it can.
    QTest::addColumn<QString>("knownFailure");

    // The reason shared by the rows that are expected to fail; it is printed with each of them.
    const QString senseOrder = QStringLiteral(
        "the builder still puts a rarer sense, a noun made of the verb or a capitalised noun "
        "first among the translations");
    // Words whose spellings fold alike (schön, schon), whose capitals tell the language (Bad,
    // bad), or whose everyday sense a reader expects first.
    QTest::newRow("schön") << u"schön"_qs
                           << QStringList{u"beautiful"_qs, u"lovely"_qs, u"nice"_qs, u"pretty"_qs}
                           << QString();
    QTest::newRow("zählen") << u"zählen"_qs << QStringList{u"to count"_qs} << QString();
    // This word and the next differ only by the umlaut, yet each has to lead to its own verb. The
    // same goes for "zahlen" and "zählen", and for "schon" and "schön".
    QTest::newRow("drucken") << u"drucken"_qs << QStringList{u"to print"_qs} << QString();
    QTest::newRow("drücken") << u"drücken"_qs << QStringList{u"to press"_qs, u"to push"_qs}
                             << QString();
    QTest::newRow("schon") << u"schon"_qs << QStringList{u"already"_qs} << QString();
    QTest::newRow("zahlen") << u"zahlen"_qs << QStringList{u"to pay"_qs} << QString();
    // Umlauts typed as two letters, where the keyboard has none.
    QTest::newRow("zaehlen") << u"zaehlen"_qs << QStringList{u"to count"_qs} << QString();
    // Has to give what "schön" gives, and not the "already" of "schon".
    QTest::newRow("schoen") << u"schoen"_qs
                            << QStringList{u"beautiful"_qs, u"lovely"_qs, u"nice"_qs, u"pretty"_qs}
                            << QString();
    QTest::newRow("kaufen") << u"kaufen"_qs << QStringList{u"to buy"_qs} << QString();
    // The capital makes this the German noun, so a translation of the English "bad" would be
    // wrong.
    QTest::newRow("Bad") << u"Bad"_qs << QStringList{u"bath"_qs, u"bathroom"_qs} << QString();
    QTest::newRow("Kind") << u"Kind"_qs << QStringList{u"child"_qs, u"kid"_qs} << QString();
    QTest::newRow("Gift") << u"Gift"_qs << QStringList{u"poison"_qs} << QString();
    // In small letters this is the English word, unlike "HUT" in commonerLanguageComesFirst(),
    // where the German one leads.
    QTest::newRow("hut") << u"hut"_qs << QStringList{u"Hütte"_qs} << QString();
    QTest::newRow("make") << u"make"_qs << QStringList{u"machen"_qs} << QString();
    QTest::newRow("play") << u"play"_qs << QStringList{u"spielen"_qs} << QString();
    QTest::newRow("drive") << u"drive"_qs << QStringList{u"fahren"_qs} << QString();
    QTest::newRow("walk") << u"walk"_qs
                          << QStringList{u"gehen"_qs, u"laufen"_qs, u"spazieren gehen"_qs}
                          << QString();
    QTest::newRow("green") << u"green"_qs << QStringList{u"grün"_qs} << QString();
    QTest::newRow("Weg") << u"Weg"_qs << QStringList{u"way"_qs, u"path"_qs, u"road"_qs}
                         << QString();
    QTest::newRow("weg") << u"weg"_qs << QStringList{u"away"_qs, u"gone"_qs, u"off"_qs}
                         << QString();
    // This row and the next mirror each other: "Arm" is read as the German noun and copies "arm",
    // while "arm" is read as the English noun and copies "Arm". As the comparison minds capitals,
    // swapping the languages fails both.
    QTest::newRow("Arm") << u"Arm"_qs << QStringList{u"arm"_qs} << QString();
    QTest::newRow("arm") << u"arm"_qs << QStringList{u"Arm"_qs} << QString();
    // A pair within German: only the capital tells the verb from the noun.
    QTest::newRow("essen") << u"essen"_qs << QStringList{u"to eat"_qs} << QString();
    QTest::newRow("Essen") << u"Essen"_qs << QStringList{u"food"_qs, u"meal"_qs} << QString();
    QTest::newRow("Boot") << u"Boot"_qs << QStringList{u"boat"_qs} << QString();
    QTest::newRow("boot") << u"boot"_qs << QStringList{u"Stiefel"_qs} << senseOrder;
    QTest::newRow("schwul") << u"schwul"_qs << QStringList{u"gay"_qs} << QString();
    QTest::newRow("Bär") << u"Bär"_qs << QStringList{u"bear"_qs} << QString();
    QTest::newRow("Bar") << u"Bar"_qs << QStringList{u"bar"_qs} << QString();
    QTest::newRow("Würde") << u"Würde"_qs << QStringList{u"dignity"_qs} << QString();
    QTest::newRow("Rat") << u"Rat"_qs << QStringList{u"advice"_qs, u"council"_qs} << QString();
    QTest::newRow("rat") << u"rat"_qs << QStringList{u"Ratte"_qs} << QString();
    QTest::newRow("Hose") << u"Hose"_qs << QStringList{u"trousers"_qs, u"pants"_qs} << QString();
    QTest::newRow("hose") << u"hose"_qs << QStringList{u"Schlauch"_qs} << QString();
    QTest::newRow("Brief") << u"Brief"_qs << QStringList{u"letter"_qs} << QString();
    QTest::newRow("brief") << u"brief"_qs << QStringList{u"kurz"_qs} << QString();
    QTest::newRow("Chef") << u"Chef"_qs << QStringList{u"boss"_qs, u"chief"_qs} << QString();
    QTest::newRow("chef") << u"chef"_qs << QStringList{u"Koch"_qs, u"Küchenchef"_qs} << QString();
    QTest::newRow("Rock") << u"Rock"_qs << QStringList{u"skirt"_qs} << QString();
    QTest::newRow("rock") << u"rock"_qs << QStringList{u"Fels"_qs, u"Felsen"_qs, u"Stein"_qs}
                          << QString();
    QTest::newRow("See") << u"See"_qs << QStringList{u"lake"_qs, u"sea"_qs} << QString();
    QTest::newRow("see") << u"see"_qs << QStringList{u"sehen"_qs} << QString();
    QTest::newRow("Stern") << u"Stern"_qs << QStringList{u"star"_qs} << QString();
    QTest::newRow("stern") << u"stern"_qs << QStringList{u"streng"_qs, u"ernst"_qs} << QString();
    QTest::newRow("art") << u"art"_qs << QStringList{u"Kunst"_qs} << QString();
    QTest::newRow("stand") << u"stand"_qs << QStringList{u"stehen"_qs} << QString();
    QTest::newRow("long") << u"long"_qs << QStringList{u"lang"_qs} << QString();
    QTest::newRow("hören") << u"hören"_qs << QStringList{u"to hear"_qs} << senseOrder;
    QTest::newRow("fällen") << u"fällen"_qs << QStringList{u"to fell"_qs, u"to cut down"_qs}
                            << senseOrder;
    // Not marked as a known failure, unlike "fällen" above: without the umlaut the expected verb
    // already leads.
    QTest::newRow("fallen") << u"fallen"_qs << QStringList{u"to fall"_qs} << QString();
    QTest::newRow("Tür") << u"Tür"_qs << QStringList{u"door"_qs} << QString();
    QTest::newRow("Öl") << u"Öl"_qs << QStringList{u"oil"_qs} << QString();
    QTest::newRow("take") << u"take"_qs << QStringList{u"nehmen"_qs} << QString();
    QTest::newRow("eat") << u"eat"_qs << QStringList{u"essen"_qs} << QString();
    // English words that are verbs and nouns: the verb leads where it is in everyday use (its -ing
    // form about as common as the word), the noun where the verb is a rarer sense.
    QTest::newRow("wear") << u"wear"_qs << QStringList{u"tragen"_qs} << QString();
    QTest::newRow("climb") << u"climb"_qs << QStringList{u"klettern"_qs, u"steigen"_qs}
                           << QString();
    QTest::newRow("hunt") << u"hunt"_qs << QStringList{u"jagen"_qs} << QString();
    QTest::newRow("screen") << u"screen"_qs << QStringList{u"Bildschirm"_qs} << QString();
    QTest::newRow("spring") << u"spring"_qs << QStringList{u"Frühling"_qs} << QString();
    QTest::newRow("wave") << u"wave"_qs << QStringList{u"Welle"_qs} << QString();
    QTest::newRow("help") << u"help"_qs << QStringList{u"Hilfe"_qs, u"helfen"_qs} << QString();
    // An adjective before its form in -e, which is also its inflected form.
    QTest::newRow("own") << u"own"_qs << QStringList{u"eigen"_qs, u"eigene"_qs} << QString();
    // Everyday senses that the list's phrases and examples use far more often than the rare
    // senses it gives a line of their own.
    QTest::newRow("machen") << u"machen"_qs << QStringList{u"to make"_qs, u"to do"_qs} << QString();
    QTest::newRow("Spiel") << u"Spiel"_qs << QStringList{u"game"_qs, u"play"_qs, u"match"_qs}
                           << QString();
    QTest::newRow("Junge") << u"Junge"_qs << QStringList{u"boy"_qs, u"lad"_qs} << QString();
    QTest::newRow("falsch") << u"falsch"_qs << QStringList{u"wrong"_qs, u"false"_qs} << QString();
    QTest::newRow("noch") << u"noch"_qs << QStringList{u"still"_qs, u"yet"_qs} << QString();
    QTest::newRow("time") << u"time"_qs << QStringList{u"Zeit"_qs} << QString();
    QTest::newRow("show") << u"show"_qs << QStringList{u"zeigen"_qs, u"Show"_qs} << QString();
    QTest::newRow("again") << u"again"_qs << QStringList{u"wieder"_qs, u"noch einmal"_qs}
                           << QString();
}

// Type the word, press Return: the first translation of the first result goes to the clipboard.
void DefaultDictionaryTest::returnCopiesWhatAReaderExpects()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, acceptable);
    QFETCH(QString, knownFailure);

    const LookupReply reply = lookup(typed);
    // These checks stand before the expected failure is announced, so a row with a reason still
    // fails when nothing is found.
    QVERIFY(!reply.results.isEmpty());
    const LookupResult& first = reply.results.front();
    QVERIFY(!first.translations.isEmpty());
    // The same pick as test::copiedByReturn() makes, with the result at hand for the id in the
    // message.
    const QString copied = plainTranslation(first.translations.front());
    if (!knownFailure.isEmpty()) {
        // Applies to the next check, in the current row only. With Continue a miss is recorded as
        // expected and the test goes on. When the check passes after all, Qt Test reports an
        // unexpected pass, which counts as a failure, so the reason has to be taken out of the row
        // once the ranking gets it right.
        QEXPECT_FAIL("", qPrintable(knownFailure), Continue);
    }
    QVERIFY2(acceptable.contains(copied),
             qPrintable(QStringLiteral("%1 copies \"%2\"").arg(first.id(), copied)));
}

// Makes a main() with a QCoreApplication: no display is needed, but there is an event loop, which
// waitForLookup() runs until the reply is in.
QTEST_GUILESS_MAIN(DefaultDictionaryTest)

#include "tst_DefaultDictionary.moc"
