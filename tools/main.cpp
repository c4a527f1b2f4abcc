/*
 * Builds the dictionary database from a word list and two frequency tables, given on the command
 * line. The tables are loaded first, then the same text goes through the builder, which yields the
 * entries, and the inflection collector, which supplies their forms. The completed entries are
 * written out and a summary is printed. Wrong usage exits with 2, a failed read or write with 1.
 */
#include "tools/DictionaryBuilder.h"
#include "tools/DictionaryWriter.h"
#include "tools/InflectedForms.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>

// vellumora_build_dictionary <word list in the Ding format> <German frequency table>
//                            <English frequency table> <Dictionary.sqlite3 to write>
int main(int argc, char* argv[])
{
    using namespace vellumora;
    using namespace vellumora::dictionary;
    // argc counts the program name, so four arguments make five.
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s <word list> <German frequency table> <English frequency table>"
                     " <output database>\n",
                     argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();

    WordFrequencies frequencies;
    try {
        // Loading the tables before the word list lets a bad table end the run early. The
        // exception's text is printed as it is.
        frequencies.german = FrequencyTable::load(QString::fromLocal8Bit(argv[2]));
        frequencies.english = FrequencyTable::load(QString::fromLocal8Bit(argv[3]));
    } catch (const FrequencyTableError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(input.errorString()));
        return 1;
    }
    const QString text = QString::fromUtf8(input.readAll());
    // frequencies is moved from here and must not be used afterwards.
    DictionaryBuilder builder(std::move(frequencies));
    builder.addText(text);
    InflectionCollector inflections;
    inflections.addText(text);
    // restart() returns the elapsed time and starts again from zero, so the three times do not
    // overlap. This one includes loading the frequency tables.
    const qint64 readTime = timer.restart();
    std::vector<DictionaryEntry> entries = builder.entries();
    // Forms are looked up by language and headword, so both passes must spell a headword alike.
    // Entries without forms get an empty list.
    for (DictionaryEntry& entry : entries) {
        entry.forms = inflections.forms(entry.language, entry.headword);
    }
    const qint64 rankTime = timer.restart();

    try {
        writeDictionary(QString::fromLocal8Bit(argv[4]), entries);
    } catch (const WriteError& error) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[4], error.what());
        return 1;
    }
    const qint64 writeTime = timer.elapsed();

    // The English count is the remainder: five entries with three German ones are reported as 3
    // and 2.
    qint64 german = 0;
    for (const DictionaryEntry& entry : entries) {
        german += entry.language == DictionaryLanguage::german ? 1 : 0;
    }
    const LineCounts& lines = builder.lineCounts();
    std::printf("%s: %lld German and %lld English headwords from %lld lines"
                " (%lld malformed lines skipped: %lld without one \"::\", %lld with unequal senses,"
                " %lld with an empty side); reading %.1f s, ranking %.1f s, writing %.1f s\n",
                argv[4], static_cast<long long>(german),
                static_cast<long long>(qint64(entries.size()) - german),
                static_cast<long long>(lines.entries), static_cast<long long>(lines.malformed()),
                static_cast<long long>(lines.missingSeparator),
                static_cast<long long>(lines.unequalSenses),
                static_cast<long long>(lines.emptySide), double(readTime) / 1000.0,
                double(rankTime) / 1000.0, double(writeTime) / 1000.0);
    return 0;
}
