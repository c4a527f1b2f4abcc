// The lookup path of the store, fed any text as the query: its preparation into the statements'
// keys, patterns and trigram queries, and the statements themselves, against a small dictionary
// in the application's own format (with the search index and inflected forms). Never a crash,
// never a failing statement (a LIKE or trigram pattern SQLite refuses, a malformed parameter).
// Each tier's query is also run on its own, with and without the search index, which must find
// the same headwords; and the whole lookup, but for the spelling suggestions that only the
// index can give, must answer the same either way.

#include "base/log/Log.h"
#include "core/DictionaryStore.h"
#include "core/SQLiteDatabase.h"
#include "core/SearchKeys.h"
#include "core/StoreInstrumentation.h"
#include "core/TierQuery.h"
#include "fuzz/FuzzInput.h"
#include "tools/DictionaryBuilder.h"
#include "tools/DictionaryWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <future>
#include <set>
#include <utility>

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
// Without the spelling suggestions, which only the index gives: the pair must answer alike.
DictionaryStore* storeThroughIndex = nullptr;
DictionaryStore* storeWithoutIndex = nullptr;
SQLiteDatabase* database = nullptr;

constexpr int resultLimit = 50;

LookupReply lookUp(DictionaryStore& dictionary, const QString& query)
{
    std::promise<LookupReply> answered;
    dictionary.lookup(query, CancellationToken(),
                      [&answered](LookupReply reply) { answered.set_value(std::move(reply)); });
    return answered.get_future().get();
}

// The entries a statement finds, whatever their order; none when SQLite refused it.
std::optional<std::set<std::pair<QString, QString>>> headwords(const Statement& statement)
{
    try {
        std::set<std::pair<QString, QString>> found;
        for (const SQLiteDatabase::Row& row : database->fetchRows(statement)) {
            found.emplace(row.lang, row.headword);
        }
        return found;
    } catch (const SQLiteDatabase::QueryError& error) {
        fprintf(stderr, "statement failed: %s\n", error.what());
        return std::nullopt;
    }
}

// Every tier's statements for the key, read with and without the index. The dictionary is far
// smaller than the row limit, so both reads see every matching entry.
void checkTierQueries(const QString& key)
{
    const int rows = rowLimit(resultLimit, true);
    for (const Tier tier : {Tier::exact, Tier::prefix, Tier::substring}) {
        const TierQuery plain(tier, key, rows, false);
        const TierQuery indexed(tier, key, rows, true);
        FUZZ_CHECK(!plain.readsIndex());
        const auto plainRows = headwords(plain.rows());
        const auto indexedRows = headwords(indexed.rows());
        FUZZ_CHECK(plainRows && indexedRows);
        FUZZ_CHECK(!indexed.readsIndex() || *plainRows == *indexedRows);
        try {
            static_cast<void>(database->fetchTexts(plain.forms()));
            static_cast<void>(database->fetchTexts(indexed.forms()));
        } catch (const SQLiteDatabase::QueryError& error) {
            fprintf(stderr, "statement failed: %s\n", error.what());
            FUZZ_CHECK(false);
        }
    }
}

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
    store = new DictionaryStore(resultLimit, 10, path);
    storeThroughIndex = new DictionaryStore(resultLimit, 0, path);
    storeWithoutIndex =
        new DictionaryStore(resultLimit, 0, path, StoreInstrumentation{SearchIndexUse::never, {}});
    auto opened = SQLiteDatabase::openReadOnly(path);
    FUZZ_CHECK(std::holds_alternative<SQLiteDatabase>(opened));
    database = new SQLiteDatabase(std::get<SQLiteDatabase>(std::move(opened)));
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

    const LookupReply reply = lookUp(*store, query);
    FUZZ_CHECK(errorsLogged == 0);
    FUZZ_CHECK(reply.outcome.kind() != LookupOutcome::Kind::unavailable);
    FUZZ_CHECK(reply.results.size() <= resultLimit);
    FUZZ_CHECK(lookUp(*storeWithoutIndex, query) == lookUp(*storeThroughIndex, query));

    // The keys the store would make of the query, as the tiers receive them.
    const QStringList keys = searchKeys(QStringView(query).trimmed());
    for (const QString& key : keys.mid(0, 3)) {
        checkTierQueries(key);
    }
    return 0;
}
