// The lookup path of the store, fed any text as the query: its preparation into the statements'
// keys, patterns and trigram queries, and the statements themselves, against a small dictionary
// in the application's own format (with the search index and inflected forms). Never a crash,
// never a failing statement (a LIKE or trigram pattern SQLite refuses, a malformed parameter).

#include "base/log/Log.h"
#include "core/DictionaryStore.h"
#include "fuzz/FuzzInput.h"
#include "tools/DictionaryBuilder.h"
#include "tools/DictionaryWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <future>

using namespace vellumora;

namespace {

// Lines of the word list with what lookups treat specially: umlauts, ß, inflected forms, brackets,
// phrases, characters of the LIKE and trigram syntax.
const QString wordList = QStringLiteral(
    "Haus {n}; Gebäude {n} | Häuser {pl}; Gebäude {pl} :: house; building | houses; buildings\n"
    "gehen {vi} | gehend | gegangen | er/sie geht | ich/er/sie ging :: to go {went; gone} | going "
    "| gone | he/she goes | I/he/she went\n"
    "schön {adj} | schöner | am schönsten :: beautiful | more beautiful | most beautiful\n"
    "Straße {f} | Straßen {pl} :: street | streets\n"
    "Müller {m} :: miller\n"
    "50% Rabatt :: 50% discount\n"
    "Unter_strich {m} :: under_score\n"
    "\"Zitat\" {n} :: \"quote\"\n"
    "Ähre {f} :: ear (of corn)\n"
    "Öl {n} :: oil\n");

std::atomic<int> errorsLogged = 0;
// Made once and kept to the end of the process: libFuzzer exits from within its loop, after
// Qt's own globals are gone, so nothing here may be destroyed then.
QCoreApplication* application = nullptr; // the store's worker is a QThread, which needs it
QTemporaryDir* folder = nullptr;
DictionaryStore* store = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir();
    const QString path = folder->filePath(QStringLiteral("Dictionary.sqlite3"));
    dictionary::DictionaryBuilder builder;
    builder.addText(wordList);
    dictionary::writeDictionary(path, builder.entries());
    log::setSink([](const log::Message& message) {
        if (message.level == log::Level::error) {
            fprintf(stderr, "logged: %s\n", qPrintable(message.text));
            ++errorsLogged;
        }
    });
    store = new DictionaryStore(50, 10, path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    // The panel's field takes any text; the command line only what lookupTextProblem lets
    // through, but the panel also looks up the selection of other programs.
    // Any length: the field has no limit of its own.
    const bool utf16 = (input.byte() & 1) != 0;
    const QByteArray raw = input.rest();
    QString query = QString::fromUtf8(raw);
    if (utf16) {
        query.resize(raw.size() / 2);
        std::memcpy(query.data(), raw.constData(), static_cast<size_t>(query.size()) * 2);
    }

    std::promise<LookupReply> answered;
    store->lookup(query, CancellationToken(),
                  [&answered](LookupReply reply) { answered.set_value(std::move(reply)); });
    const LookupReply reply = answered.get_future().get();

    FUZZ_CHECK(errorsLogged == 0);
    FUZZ_CHECK(reply.outcome.kind() != LookupOutcome::Kind::unavailable);
    FUZZ_CHECK(reply.results.size() <= 50);
    return 0;
}
