/*
 * Starts the built application as a child process without a display and checks what a terminal
 * user gets: the exit code, standard output and standard error. One test starts it with no
 * arguments and expects the sentence about the missing display; the others go through run() with
 * command lines that are answered without a desktop. The exit codes expected are 0 for an answer,
 * 1 for no entry or no display, 2 for a refused command line and 3 for an unreadable dictionary.
 * Expected texts are matched literally, so a reworded message must be changed here too.
 */
#include "tests/e2e/ApplicationProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);

// The environment of a terminal without any desktop session.
QProcessEnvironment withoutDisplay()
{
    // Starts from the caller's environment, so that PATH, the locale and the like stay; both
    // display variables go, since either could lead to a running session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

struct Finished {
    int exitCode = -1;
    QString output;
    QString error;
};

// Runs a program to its end and collects what it wrote. Nothing is returned if it could not be
// started, outlasted the timeout or crashed, so a caller must check the result before reading an
// exit code. A program still running at the timeout is killed when the QProcess is destroyed.
std::optional<Finished> run(const QString& program, const QStringList& arguments)
{
    QProcess application;
    application.setProcessEnvironment(withoutDisplay());
    application.start(program, arguments);
    if (!application.waitForFinished(vellumora::test::eventTimeoutMilliseconds) ||
        application.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return Finished{application.exitCode(), QString::fromUtf8(application.readAllStandardOutput()),
                    QString::fromUtf8(application.readAllStandardError())};
}

} // namespace

// Started where no X server can be reached, the application says so in one sentence and ends,
// instead of the toolkit aborting with a message about platform plugins.
class ApplicationWithoutDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void saysThereIsNoDisplay_data();
    void saysThereIsNoDisplay();
    void answersTheCommandLineWithoutDisplay_data();
    void answersTheCommandLineWithoutDisplay();
    void printRefusesWhatIsNotUtf8();
    void printSaysWhyTheDictionaryCannotBeRead_data();
    void printSaysWhyTheDictionaryCannotBeRead();
};

void ApplicationWithoutDisplayTest::saysThereIsNoDisplay_data()
{
    QTest::addColumn<QString>("display");

    // The null string means that the variable is not set at all, which is not the same as set but
    // empty.
    QTest::newRow("DISPLAY unset") << QString();
    // A display number that no server of this machine uses.
    QTest::newRow("no server on the display") << QStringLiteral(":64999");
}

void ApplicationWithoutDisplayTest::saysThereIsNoDisplay()
{
    QFETCH(QString, display);
    const QTemporaryDir configHome;
    QVERIFY(configHome.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited value such as "offscreen" would choose a Qt platform that needs no display, and
    // the application would then not meet the missing X server.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    // Settings and data go to a temporary directory, so the run neither reads nor changes those of
    // the user who runs the tests.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome.path());

    QProcess application;
    application.setProcessEnvironment(environment);
    application.start(applicationPath, QStringList());
    QVERIFY(application.waitForFinished(vellumora::test::eventTimeoutMilliseconds));

    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 1);
    // The whole of standard error is compared, not only its start, so one extra line from the
    // toolkit fails the test.
    QCOMPARE(QString::fromUtf8(application.readAllStandardError()),
             QStringLiteral("Vellumora needs a graphical desktop session, but no X display could "
                            "be opened (DISPLAY is unset or its server is not reachable).\n"));
    QVERIFY(application.readAllStandardOutput().isEmpty());
}

// Each row gives the arguments, the exit code and how both streams begin. An empty expectation is
// strict: that stream must then stay empty.
void ApplicationWithoutDisplayTest::answersTheCommandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errorStart");

    // Only the first line of the help is fixed here, so the list of options below it can change
    // without touching these rows.
    const QString usageStart = QStringLiteral("Usage: vellumora [OPTION]\n");
    QTest::newRow("help") << QStringList{"--help"} << 0 << usageStart << QString();
    QTest::newRow("short help") << QStringList{"-h"} << 0 << usageStart << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("Vellumora " VELLUMORA_VERSION "\n") << QString();
    // A usage error names the problem, leaves a blank line and then shows the help, all on
    // standard error; standard output stays empty for a calling script.
    QTest::newRow("unknown option") << QStringList{"--hide"} << 2 << QString()
                                    << "vellumora: unknown option '--hide'\n\n" + usageStart;
    QTest::newRow("two commands") << QStringList{"--show", "--quit"} << 2 << QString()
                                  << "vellumora: --show and --quit cannot be combined\n\n" +
                                         usageStart;
    // --print reads the dictionary the build made, beside the executable.
    QTest::newRow("print a word") << QStringList{"--print", "Haus"} << 0
                                  << QStringLiteral("Haus\tGerman to English\n\thouse\n")
                                  << QString();
    // An inflected form leads to the entry of its base form, and the heading says which form it
    // came from: "ging" gives "gehen" with "from ging".
    QTest::newRow("print an inflected form")
        << QStringList{"--print", "ging"} << 0
        << QStringLiteral("gehen\tGerman to English\tfrom ging\n\tto go\n") << QString();
    QTest::newRow("print the umlaut as typed")
        << QStringList{"--print", u"zählen"_qs} << 0
        << u"zählen\tGerman to English\n\tto count\n"_qs << QString();
    // Finding nothing is exit code 1, apart from the 2 of a usage error, so a script can tell the
    // two cases apart.
    QTest::newRow("print nothing found") << QStringList{"--print", "qxqxqxqx"} << 1 << QString()
                                         << u"No entries for “qxqxqxqx”.\n"_qs;
    // A quote, NEAR( and * have a meaning in SQLite full-text queries. Here they must count as
    // plain text that matches no entry, not end in a query error.
    QTest::newRow("print search syntax") << QStringList{"--print", "\"NEAR(*"} << 1 << QString()
                                         << u"No entries for “\"NEAR(*”.\n"_qs;
    // Suggestions split over both streams: the entry goes to standard output, the notice that the
    // word itself was not found to standard error, and the exit code stays 1.
    QTest::newRow("print suggestions")
        << QStringList{"--print", "Schmeterling"} << 1
        << QStringLiteral("Schmetterling\tGerman to English\n\tbutterfly\n")
        << u"No entries for “Schmeterling”. Did you mean:\n"_qs;
    QTest::newRow("print a blank word")
        << QStringList{"--print", " \t"} << 2 << QString()
        << "vellumora: --print needs a word to look up\n\n" + usageStart;
    // At one byte for each letter this is 100 times the limit of 1000 bytes, yet below the 128 KiB
    // that Linux allows for a single argument; beyond that the program could not be started at
    // all.
    QTest::newRow("print 100,000 characters")
        << QStringList{"--print", QString(100000, 'a')} << 2 << QString()
        << "vellumora: the text to look up is longer than 1000 bytes\n\n" + usageStart;
    // The hexadecimal escape ends at the bracket, which is no hexadecimal digit, so the argument
    // holds the escape character followed by "[0m", a terminal colour sequence.
    QTest::newRow("print a control character")
        << QStringList{"--print", "Ha\x1b[0mus"} << 2 << QString()
        << "vellumora: the text to look up holds a control character\n\n" + usageStart;
    // 1001 letters are 1001 bytes, one more than the limit. The same checks hold for --lookup, and
    // they must refuse the text without a display.
    QTest::newRow("text to look up too long")
        << QStringList{"--lookup", QString(1001, QLatin1Char('a'))} << 2 << QString()
        << "vellumora: the text to look up is longer than 1000 bytes\n\n" + usageStart;
    QTest::newRow("text to look up with a control character")
        << QStringList{"--lookup", "Hu\x1bnd"} << 2 << QString()
        << "vellumora: the text to look up holds a control character\n\n" + usageStart;
}

// Help, the version, a usage error and a lookup with --print need no desktop session, and start
// nothing.
void ApplicationWithoutDisplayTest::answersTheCommandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errorStart);
    const std::optional<Finished> finished = run(applicationPath, arguments);
    // QVERIFY leaves the test function on failure, so the lines below are reached only with a
    // result to read.
    QVERIFY(finished);

    QCOMPARE(finished->exitCode, exitCode);
    const QString& standardOutput = finished->output;
    const QString& standardError = finished->error;
    if (output.isEmpty()) {
        QCOMPARE(standardOutput, QString());
    } else {
        // Compares only the start, because the help and the entries of a word go on after the
        // expected text; on failure the whole output is shown.
        QVERIFY2(standardOutput.startsWith(output), qPrintable(standardOutput));
    }
    if (errorStart.isEmpty()) {
        QCOMPARE(standardError, QString());
    } else {
        QVERIFY2(standardError.startsWith(errorStart), qPrintable(standardError));
    }
}

// Arguments reach a program as bytes; bytes that are no UTF-8 are no word.
void ApplicationWithoutDisplayTest::printRefusesWhatIsNotUtf8()
{
    // QProcess takes arguments as QString and encodes them itself, so a shell makes the raw byte
    // instead: printf turns \377 into 0xFF, which occurs nowhere in UTF-8. The argument after the
    // script becomes $0, here the application, and exec replaces the shell with it, so the exit
    // code and both streams are the application's own.
    const std::optional<Finished> finished =
        run(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --print \"$(printf 'Ha\\377us')\""),
             applicationPath});
    QVERIFY(finished);

    QCOMPARE(finished->exitCode, 2);
    QCOMPARE(finished->output, QString());
    QVERIFY2(finished->error.startsWith(
                 QStringLiteral("vellumora: the text to look up is not valid UTF-8\n\nUsage: ")),
             qPrintable(finished->error));
}

void ApplicationWithoutDisplayTest::printSaysWhyTheDictionaryCannotBeRead_data()
{
    QTest::addColumn<std::optional<QByteArray>>("dictionaryContent");
    QTest::addColumn<QString>("reason");

    // No value means that no file is written, unlike an empty file. The %1 is filled in by the
    // test, once the temporary directory is known.
    QTest::newRow("missing") << std::optional<QByteArray>()
                             << "Dictionary.sqlite3 was not found in %1.";
    // 28 bytes repeated 200 times make 5600, more than the 100-byte header of an SQLite file, so
    // the content is what gets refused and not a short file. SQLite does not read a file on
    // opening it, which is why the message names the first statement prepared.
    QTest::newRow("not a database")
        << std::optional<QByteArray>(QByteArray("This is no SQLite database.\n").repeated(200))
        << "Dictionary database at %1/Dictionary.sqlite3 is unusable: preparing SELECT lang, "
           "written_rep, trans_list, max_score, rel_importa… failed: file is not a database.";
}

void ApplicationWithoutDisplayTest::printSaysWhyTheDictionaryCannotBeRead()
{
    QFETCH(std::optional<QByteArray>, dictionaryContent);
    QFETCH(QString, reason);
    // A copy of the application beside resources of the test's own.
    const QTemporaryDir installation;
    QVERIFY(installation.isValid());
    const QDir root(installation.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("resources")));
    const QString program = root.filePath(QStringLiteral("bin/vellumora"));
    // QFile::copy takes the permissions along, so the copy can be executed.
    QVERIFY(QFile::copy(applicationPath, program));
    // The message names the directory with symbolic links resolved, and the temporary directory
    // may lie behind one. canonicalFilePath() gives an empty string for a path that does not
    // exist, so the directory has to be made first.
    const QString resources =
        QFileInfo(root.filePath(QStringLiteral("resources"))).canonicalFilePath();
    if (dictionaryContent) {
        // The file lives only in this block: its destructor flushes and closes it, so the content
        // is complete before the application starts.
        QFile dictionary(resources + QStringLiteral("/Dictionary.sqlite3"));
        QVERIFY(dictionary.open(QIODevice::WriteOnly));
        QCOMPARE(dictionary.write(*dictionaryContent), dictionaryContent->size());
    }

    const std::optional<Finished> finished = run(program, {"--print", "Haus"});
    QVERIFY(finished);

    QCOMPARE(finished->exitCode, 3);
    QCOMPARE(finished->output, QString());
    QCOMPARE(finished->error, "vellumora: " + reason.arg(resources) + "\n");
}

// Creates a QCoreApplication for the test, so the test program itself needs no display either.
QTEST_GUILESS_MAIN(ApplicationWithoutDisplayTest)

#include "tst_ApplicationWithoutDisplay.moc"
