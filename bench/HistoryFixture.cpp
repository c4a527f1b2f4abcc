/*
 * Fills a word history with made-up lookups and times calls on it with a steady clock. fillHistory
 * times each record() call by itself, leaving out the building of the record and the starring.
 * timeAnswer makes an asynchronous query blocking by running a local event loop until the
 * completion has stored its count.
 */
#include "bench/HistoryFixture.h"

#include <QEventLoop>
#include <algorithm>
#include <optional>

namespace vellumora::bench {

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<double> fillHistory(WordHistory& history, int words)
{
    std::vector<double> recordCalls;
    // A negative count would turn into a huge size_t here; as 0 it reserves nothing, and the loop
    // below does not run.
    recordCalls.reserve(std::size_t(std::max(words, 0)));
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < words; ++i) {
        const bool german = i % 2 == 0;
        LookupResult result{german ? DictionaryLanguage::german : DictionaryLanguage::english,
                            QStringLiteral("Wort%1").arg(i),
                            {QStringLiteral("word %1").arg(i), QStringLiteral("term {n}"),
                             QStringLiteral("expression")},
                            {},
                            {}};
        const LookupRecord record{result.headword.left(4), result, start.addSecs(i * 60)};
        const Clock::time_point call = Clock::now();
        history.record(record);
        recordCalls.push_back(millisecondsSince(call));
        // Counts from word 0, so 12 words give three stars: words 0, 5 and 10.
        if (i % 5 == 0) {
            history.setStarred(result, true);
        }
    }
    return recordCalls;
}

double timeAnswer(const std::function<void(WordHistory::EntriesCompletion)>& ask, qsizetype* count)
{
    QEventLoop loop;
    std::optional<qsizetype> answered;
    const Clock::time_point start = Clock::now();
    ask([&](QList<WordListEntry> entries) {
        answered = entries.size();
        loop.quit();
    });
    // The completion may already have run inside ask(), where quit() had no running loop to end;
    // exec() would then wait for a second quit() that never comes.
    if (!answered) {
        loop.exec();
    }
    if (count != nullptr) {
        *count = *answered;
    }
    return millisecondsSince(start);
}

} // namespace vellumora::bench
