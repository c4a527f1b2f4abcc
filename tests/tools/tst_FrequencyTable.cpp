/*
 * Tests how a word list with a count line becomes ranks, and how a bad one is refused with a
 * FrequencyTableError whose message names the table and, where one applies, the line. Most cases
 * call parse or load in this process and compare the result or the start of the message. The last
 * one runs the dictionary builder as a program of its own and looks at its exit code, its error
 * output and the result file. The tests share no state, so their order does not matter.
 */
#include "tools/FrequencyTable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumora::dictionary;

class FrequencyTableTest : public QObject {
    Q_OBJECT

private slots:
    void ranksFollowTheLines();
    void badTableNamesFileAndLine_data();
    void badTableNamesFileAndLine();
    void missingFileIsNamed();
    void builderStopsOnABadTable();
};

void FrequencyTableTest::ranksFollowTheLines()
{
    const FrequencyTable table = FrequencyTable::parse(u"# comment\n"
                                                       "words: 3\n"
                                                       "ich\n"
                                                       "Haus\n"
                                                       "straße\n"_qs,
                                                       u"de.txt"_qs);

    QCOMPARE(table.size(), 3);
    QCOMPARE(table.rank(u"ich"), std::optional(1));
    // Words are stored and looked up without regard to case, so "Haus" answers to "haus" and
    // "HAUS" and comes back from wordsByRank as "haus".
    QCOMPARE(table.rank(u"haus"), std::optional(2));
    QCOMPARE(table.rank(u"HAUS"), std::optional(2));
    QCOMPARE(table.rank(u"Straße"), std::optional(3));
    QCOMPARE(table.rank(u"baum"), std::nullopt);
    QCOMPARE(table.wordsByRank(), (QStringList{u"ich"_qs, u"haus"_qs, u"straße"_qs}));
}

void FrequencyTableTest::badTableNamesFileAndLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedMessage");

    QTest::newRow("empty") << QString() << u"de.txt: the file is empty"_qs;
    QTest::newRow("comments only") << u"# a\n# b\n"_qs << u"de.txt:2: no \"words: N\" line"_qs;
    QTest::newRow("no count") << u"# a\nich\n"_qs << u"de.txt:2: expected \"words: N\""_qs;
    QTest::newRow("count not a number")
        << u"words: many\nich\n"_qs << u"de.txt:1: expected \"words: N\""_qs;
    QTest::newRow("count zero") << u"words: 0\n"_qs << u"de.txt:1: expected \"words: N\""_qs;
    QTest::newRow("cut short") << u"words: 3\nich\ndu\n"_qs
                               << u"de.txt:3: the file ends after 2 of the 3 words"_qs;
    QTest::newRow("blank line") << u"words: 3\nich\n\ndu\n"_qs
                                << u"de.txt:3: expected one word without spaces"_qs;
    QTest::newRow("two words on a line")
        << u"words: 2\nich\nguten Tag\n"_qs << u"de.txt:3: expected one word without spaces"_qs;
    // A tab is refused like a space, so a table with a count beside each word does not pass.
    QTest::newRow("tab") << u"words: 1\nich\t1\n"_qs
                         << u"de.txt:2: expected one word without spaces"_qs;
    QTest::newRow("repeated word")
        << u"words: 3\nich\ndu\nICH\n"_qs << u"de.txt:4: \"ich\" is listed twice"_qs;
    QTest::newRow("more than announced")
        << u"words: 1\nich\ndu\n"_qs << u"de.txt:3: more words than the 1 announced"_qs;
}

void FrequencyTableTest::badTableNamesFileAndLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expectedMessage);

    try {
        (void)FrequencyTable::parse(text, u"de.txt"_qs);
        QFAIL("the table was accepted");
    } catch (const FrequencyTableError& error) {
        const QString message = QString::fromUtf8(error.what());
        // Comparing the beginning leaves the message free to say more after the expected part.
        QVERIFY2(message.startsWith(expectedMessage), qPrintable(message));
    }
}

void FrequencyTableTest::missingFileIsNamed()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"missing.txt"_qs);

    try {
        (void)FrequencyTable::load(path);
        QFAIL("a missing file was accepted");
    } catch (const FrequencyTableError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(path + u": cannot read the frequency table"_qs),
                 qPrintable(message));
    }
}

// The dictionary build stops with the table's name and line instead of writing a dictionary
// ranked without it.
void FrequencyTableTest::builderStopsOnABadTable()
{
    const QTemporaryDir folder;
    // The file closes when the lambda returns, so its content is on disk before the builder reads
    // it. A failed write ends the program through qFatal, because QVERIFY returns no value and
    // this lambda must.
    const auto write = [&folder](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write the fixture %s", qPrintable(name));
        }
        return file.fileName();
    };
    const QString list = write(u"list.txt"_qs, "Haus {n} :: house\n");
    const QString german = write(u"de.txt"_qs, "words: 1\nhaus\n");
    // Announces two words and holds one, while the German table is correct, so the error has to
    // name this file.
    const QString english = write(u"en.txt"_qs, "words: 2\nhouse\n");
    const QString output = folder.filePath(u"Dictionary.sqlite3"_qs);

    QProcess builder;
    builder.start(QStringLiteral(VELLUMORA_BUILD_DICTIONARY), {list, german, english, output});
    // Blocks for up to 60 seconds without needing an event loop, and returns false if the builder
    // did not start or did not finish.
    QVERIFY(builder.waitForFinished(60000));

    // An exit code has meaning only after a normal exit, so the status is checked first.
    QCOMPARE(builder.exitStatus(), QProcess::NormalExit);
    QCOMPARE(builder.exitCode(), 1);
    const QString errors = QString::fromUtf8(builder.readAllStandardError());
    QVERIFY2(errors.contains(english + u":2: the file ends after 1 of the 2 words"_qs),
             qPrintable(errors));
    QVERIFY(!QFile::exists(output));
}

QTEST_APPLESS_MAIN(FrequencyTableTest)

#include "tst_FrequencyTable.moc"
