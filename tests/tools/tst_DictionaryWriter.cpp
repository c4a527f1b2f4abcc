/*
 * Writes small dictionaries to database files in a temporary directory and reads them back through
 * DictionaryStore, so that conversion, writing and lookup are tested as one chain. initTestCase()
 * writes the file that the lookup tests share, and each of them opens its own store on it. The
 * tests that write again use file names of their own, so the shared file keeps its first contents.
 */
#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"
#include "tools/DictionaryBuilder.h"
#include "tools/DictionaryWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumora;
using namespace vellumora::dictionary;

namespace {

// Headwords with the characters that SQL text and LIKE patterns treat specially.
const QString oddExcerpt = QStringLiteral("O'Brien :: O'Brien\n"
                                          "100%ig {adj} :: one hundred per cent\n"
                                          "Unter_strich {m} :: underscore\n"
                                          "Rück\\strich {m} :: backslash\n"
                                          "Reh {n} :: deer\n");

std::vector<DictionaryEntry> convert(const QString& excerpt)
{
    DictionaryBuilder builder;
    builder.addText(excerpt);
    return builder.entries();
}

// A file that cannot be opened reads as empty, so a caller comparing two files has to rule out
// emptiness first.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DictionaryWriterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oddCharactersComeBackVerbatim_data();
    void oddCharactersComeBackVerbatim();
    void likeCharactersMatchLiterally();
    void sameEntriesGiveSameBytes();
    void rewritingReplacesTheOldFile();

private:
    QTemporaryDir m_directory;
    QString m_path;
};

// Qt Test runs this slot before the others, so m_path is set and its file written when they start.
void DictionaryWriterTest::initTestCase()
{
    m_path = m_directory.filePath(QStringLiteral("Dictionary.sqlite3"));
    writeDictionary(m_path, convert(oddExcerpt));
}

void DictionaryWriterTest::oddCharactersComeBackVerbatim_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QStringList>("translations");

    // The queries in these rows differ from the headwords in case only; the reply must still carry
    // the spelling of the excerpt.
    QTest::newRow("apostrophe") << "o'brien"
                                << "O'Brien" << QStringList{u"O'Brien"_qs};
    QTest::newRow("percent") << "100%IG"
                             << "100%ig" << QStringList{u"one hundred per cent"_qs};
    QTest::newRow("underscore") << "unter_strich"
                                << "Unter_strich" << QStringList{u"underscore"_qs};
    QTest::newRow("backslash") << u"rück\\strich"_qs << u"Rück\\strich"_qs
                               << QStringList{u"backslash"_qs};
}

void DictionaryWriterTest::oddCharactersComeBackVerbatim()
{
    QFETCH(QString, query);
    QFETCH(QString, headword);
    QFETCH(QStringList, translations);

    DictionaryStore store(50, 10, m_path);
    const std::optional<LookupReply> reply = test::waitForLookup(store, query);

    QVERIFY(reply.has_value());
    // front() on an empty list is undefined, so a lookup without results has to end the test here.
    QVERIFY(!reply->results.isEmpty());
    QCOMPARE(reply->results.front().headword, headword);
    QCOMPARE(reply->results.front().translations, translations);
}

void DictionaryWriterTest::likeCharactersMatchLiterally()
{
    DictionaryStore store(50, 10, m_path);

    // The fragment comes from the middle of "100%ig", so the percent sign has to be found as an
    // ordinary character.
    const std::optional<LookupReply> percent = test::waitForLookup(store, u"0%i"_qs);
    QVERIFY(percent.has_value());
    QCOMPARE(percent->results.size(), 1);
    QCOMPARE(percent->results.front().headword, u"100%ig"_qs);

    // As a wildcard "_" would let "n_e" match "Unter_strich".
    const std::optional<LookupReply> underscore = test::waitForLookup(store, u"n_e"_qs);
    QVERIFY(underscore.has_value());
    QCOMPARE(underscore->outcome, LookupOutcome::noMatch());
}

void DictionaryWriterTest::sameEntriesGiveSameBytes()
{
    const QString again = m_directory.filePath(QStringLiteral("Again.sqlite3"));
    writeDictionary(again, convert(oddExcerpt));

    const QByteArray first = contents(m_path);
    // Two unreadable files would compare equal as empty arrays.
    QVERIFY(!first.isEmpty());
    QCOMPARE(contents(again), first);
}

void DictionaryWriterTest::rewritingReplacesTheOldFile()
{
    const QString path = m_directory.filePath(QStringLiteral("Rewritten.sqlite3"));
    writeDictionary(path, convert(oddExcerpt));
    // The second excerpt shares no entry with the first: "deer" can be found below only if entries
    // of the first write survive.
    writeDictionary(path, convert(u"Baum {m} :: tree\n"_qs));

    DictionaryStore store(50, 10, path);
    const std::optional<LookupReply> tree = test::waitForLookup(store, u"tree"_qs);
    const std::optional<LookupReply> deer = test::waitForLookup(store, u"deer"_qs);
    QVERIFY(tree.has_value() && deer.has_value());
    QCOMPARE(tree->outcome, LookupOutcome::matched());
    QCOMPARE(deer->outcome, LookupOutcome::noMatch());
    QVERIFY(!QFile::exists(path + QStringLiteral(".partial")));
}

// Gives the lookups a QCoreApplication, and with it an event loop to use, without needing a
// display.
QTEST_GUILESS_MAIN(DictionaryWriterTest)

#include "tst_DictionaryWriter.moc"
