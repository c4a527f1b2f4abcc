/*
 * Holds a constant table of German and English queries, grouped into named classes. The lookup
 * benchmark walks it repeatedly: to warm up two stores and compare their results, to measure, and
 * to print. Its measurements are stored by query text and read back by walking the table again, so
 * the table must stay the same throughout a run. The class names become the row labels of the
 * printed tables.
 */
#include "bench/QueryMix.h"

namespace vellumora::bench {

// Each query is measured once per repetition, so a class with more queries weighs more in the
// overall row: at 20 repetitions the 12 common words give 240 latencies out of 1,620 for all 81
// queries. Keep every query unique across classes, because latencies are keyed by text alone and a
// repeated one would pool its figures in both. A class needs at least one query, since summarize()
// takes no empty list.
const std::vector<QueryClass>& queryMix()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it while looping. A name longer than 28 characters would push
    // the columns of the side-by-side table out of line.
    static const std::vector<QueryClass> mix = {
        {QStringLiteral("common words"),
         {QStringLiteral("Haus"), QStringLiteral("house"), QStringLiteral("gehen"),
          QStringLiteral("walk"), QStringLiteral("Hand"), QStringLiteral("water"),
          QStringLiteral("Zeit"), QStringLiteral("time"), QStringLiteral("Straße"),
          QStringLiteral("good"), QStringLiteral("schnell"), QStringLiteral("dog")}},
        {QStringLiteral("prefixes"),
         {QStringLiteral("h"), QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("z"),
          QStringLiteral("ha"), QStringLiteral("st"), QStringLiteral("be"), QStringLiteral("wa"),
          QStringLiteral("sc"), QStringLiteral("th")}},
        {QStringLiteral("umlauts as ae/oe/ue"),
         {QStringLiteral("Mueller"), QStringLiteral("schoen"), QStringLiteral("Gruesse"),
          QStringLiteral("uebersetzen"), QStringLiteral("Baeume"), QStringLiteral("Koenig"),
          QStringLiteral("Maedchen"), QStringLiteral("fuer")}},
        {QStringLiteral("capitals and diacritics"),
         {QStringLiteral("ÄRGER"), QStringLiteral("café"), QStringLiteral("STRASSE"),
          QStringLiteral("HAUS"), QStringLiteral("Élan"), QStringLiteral("naïve"),
          QStringLiteral("GRÖSSE")}},
        {QStringLiteral("typos (substring tier)"),
         {QStringLiteral("hause"), QStringLiteral("tehre"), QStringLiteral("xqzt"),
          QStringLiteral("hosue"), QStringLiteral("wlak"), QStringLiteral("strase")}},
        {QStringLiteral("multi-word phrases"),
         {QStringLiteral("zu Hause"), QStringLiteral("nach Hause"), QStringLiteral("to walk"),
          QStringLiteral("ice cream"), QStringLiteral("guten Morgen"),
          QStringLiteral("in spite of")}},
        {QStringLiteral("long rare words"),
         {QStringLiteral("Habilitationsschrift"), QStringLiteral("Donaudampfschifffahrt"),
          QStringLiteral("antidisestablishmentarianism"),
          QStringLiteral("Rechtsschutzversicherung"), QStringLiteral("Geschwindigkeitsbegrenzung"),
          QStringLiteral("incomprehensibility")}},
        {QStringLiteral("inflected forms"),
         {QStringLiteral("ging"), QStringLiteral("gegangen"), QStringLiteral("Häuser"),
          QStringLiteral("Kinder"), QStringLiteral("genommen"), QStringLiteral("went"),
          QStringLiteral("took"), QStringLiteral("children"), QStringLiteral("mice"),
          QStringLiteral("sah")}},
        {QStringLiteral("misspellings (suggestions)"),
         {QStringLiteral("freind"), QStringLiteral("recieve"), QStringLiteral("accomodation"),
          QStringLiteral("Shcule"), QStringLiteral("Entschludigung"), QStringLiteral("goverment"),
          QStringLiteral("Geburstag"), QStringLiteral("definately"), QStringLiteral("beleive"),
          QStringLiteral("Fahrad")}},
        // What a selection may hold: long texts that are no word, which only the spelling
        // suggestions' search gets to the end of.
        {QStringLiteral("selected text, no word"),
         {QStringLiteral("xqzvbnmlkjhgfdsa"), QStringLiteral("qwertzuiopasdfghjklyxcvbnmqwertz"),
          QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze"),
          QStringLiteral("the quick brown fox jumps over the lazy dog"),
          QStringLiteral("https://example.org/index.html?page=2"),
          QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz")}},
    };
    return mix;
}

} // namespace vellumora::bench
