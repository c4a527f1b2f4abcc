/*
 * Looks one word up without the panel and reports the result as text and an exit status.
 * printLookup asks the dictionary store, waits for the reply and picks stream and status by the
 * kind of outcome; printedEntries lays out the entries, and `write` encodes and sends them.
 * Entries go to standard output and messages to standard error, so a script can read the first
 * alone.
 */
#include "app/PrintCommand.h"

#include "app/LookupLimits.h"
#include "base/translations/Translations.h"
#include "core/DictionaryStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <future>

namespace vellumora {

namespace {

// Fixed, unlike the panel's localised label: the output is read by scripts too.
QLatin1String direction(DictionaryLanguage language)
{
    switch (language) {
    case DictionaryLanguage::english: return QLatin1String("English to German");
    case DictionaryLanguage::german: return QLatin1String("German to English");
    }
    // Reached only by a value outside the enumeration; the entry then has nothing after its tab.
    return {};
}

// Writes UTF-8 whatever the locale, and flushes at once so that messages and entries sent to the
// same terminal appear in the order of the calls.
void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

// A German "Haus" found through "Häuser" gives "Haus", tab, "German to English", tab, "from
// Häuser", then tab and "house" on the next line. No results give an empty text.
QString printedEntries(const QList<LookupResult>& results)
{
    QString text;
    for (const LookupResult& result : results) {
        // Put before each entry but the first, so the output does not end in an empty line.
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += result.headword + QLatin1Char('\t') + direction(result.lang);
        if (!result.matchedForm.isEmpty()) {
            text += QLatin1String("\tfrom ") + result.matchedForm;
        }
        text += QLatin1Char('\n');
        for (const QString& translation : result.translations) {
            text += QLatin1Char('\t') + translation + QLatin1Char('\n');
        }
    }
    return text;
}

PrintStatus printLookup(int& argc, char** argv, const QString& word)
{
    // The dictionary is found beside the executable, which the application object knows.
    const QCoreApplication application(argc, argv);
    // What a person reads, on standard error, is in their language; the entries themselves,
    // which scripts read, are not.
    const Translations translations;
    DictionaryStore store(lookup_limits::results, lookup_limits::substringFallbackThreshold);
    // Turns the store's callback into a wait. No event loop runs here, so the callback must come
    // without one, and only once: a second set_value would throw.
    std::promise<LookupReply> answered;
    std::future<LookupReply> answer = answered.get_future();
    store.lookup(word, {},
                 [&answered](LookupReply reply) { answered.set_value(std::move(reply)); });
    const LookupReply reply = answer.get();

    switch (reply.outcome.kind()) {
    case LookupOutcome::Kind::unavailable:
        write(stderr, QStringLiteral("vellumora: %1\n").arg(reply.outcome.reason()));
        return PrintStatus::dictionaryUnreadable;
    case LookupOutcome::Kind::noMatch:
        write(stderr, QCoreApplication::translate("PrintCommand", "No entries for “%1”.\n")
                          .arg(word.trimmed()));
        return PrintStatus::nothingFound;
    case LookupOutcome::Kind::suggestions:
        // For suggestions `reason()` holds the word to quote, not an explanation.
        write(stderr,
              QCoreApplication::translate("PrintCommand", "No entries for “%1”. Did you mean:\n")
                  .arg(reply.outcome.reason()));
        write(stdout, printedEntries(reply.results));
        // Suggestions are printed like matches, so only this status tells a script that the word
        // itself was not found.
        return PrintStatus::nothingFound;
    case LookupOutcome::Kind::matched: break;
    }
    write(stdout, printedEntries(reply.results));
    return PrintStatus::found;
}

} // namespace vellumora
