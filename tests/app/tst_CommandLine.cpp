/*
 * Checks how parseCommandLine turns an argument list into an action, a text and an error. Each
 * table is filled by a slot whose name ends in _data, and the slot of the same name without that
 * ending runs once per row, fetching the columns by name. Accepted input must leave the error
 * empty as well as give the right result. Refused input is judged by the exact wording of its
 * message, so rewording one in the parser means changing its rows here.
 */
#include "app/CommandLine.h"

#include <QTest>

using namespace vellumora;

// Qt Test carries column values through the meta-type system, so the enum is made known to it for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(vellumora::CommandLineAction)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheOption_data();
    void readsTheOption();
    void readsTheTextToLookUp_data();
    void readsTheTextToLookUp();
    void refusesWhatMakesNoSense_data();
    void refusesWhatMakesNoSense();
    void readsTheWordToPrint_data();
    void readsTheWordToPrint();
};

void CommandLineTest::readsTheOption_data()
{
    // The values of each row must follow the columns in order and type; Qt Test checks this only
    // at run time.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineAction>("action");

    // The list holds only what follows the program's name, so a plain start is an empty list.
    QTest::newRow("nothing") << QStringList() << CommandLineAction::start;
    QTest::newRow("toggle") << QStringList{"--toggle"} << CommandLineAction::toggle;
    QTest::newRow("show") << QStringList{"--show"} << CommandLineAction::show;
    QTest::newRow("settings") << QStringList{"--settings"} << CommandLineAction::settings;
    QTest::newRow("word list") << QStringList{"--word-list"} << CommandLineAction::wordList;
    QTest::newRow("quit") << QStringList{"--quit"} << CommandLineAction::quit;
    QTest::newRow("help") << QStringList{"--help"} << CommandLineAction::help;
    QTest::newRow("short help") << QStringList{"-h"} << CommandLineAction::help;
    QTest::newRow("version") << QStringList{"--version"} << CommandLineAction::version;
    // The word is needed here because --print alone is an error.
    QTest::newRow("print") << QStringList{"--print", "Haus"} << CommandLineAction::print;
}

void CommandLineTest::readsTheOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineAction, action);

    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.error, QString());
    QCOMPARE(commandLine.action, action);
}

void CommandLineTest::readsTheTextToLookUp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");

    // 500 umlauts are 1000 bytes of UTF-8.
    const QString longest(500, QChar(0x00e4));
    QTest::newRow("word") << QStringList{"--lookup", "Hund"} << "Hund";
    QTest::newRow("joined by equals") << QStringList{"--lookup=Hund"} << "Hund";
    // An empty text is accepted for --lookup, whereas --print refuses one.
    QTest::newRow("empty") << QStringList{"--lookup", ""} << "";
    QTest::newRow("white space made single")
        << QStringList{"--lookup", " in\n der\tTat "} << "in der Tat";
    // The argument after --lookup is its text whatever it looks like, so this is neither a second
    // command nor a missing text.
    QTest::newRow("text like an option") << QStringList{"--lookup", "--toggle"} << "--toggle";
    QTest::newRow("1000 bytes") << QStringList{"--lookup", longest} << longest;
}

void CommandLineTest::readsTheTextToLookUp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);

    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.error, QString());
    QCOMPARE(commandLine.action, CommandLineAction::lookup);
    QCOMPARE(commandLine.text, text);
}

void CommandLineTest::refusesWhatMakesNoSense_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown option") << QStringList{"--hide"} << "unknown option '--hide'";
    // Only an option that takes a text may be joined to it by an equals sign; here the whole
    // argument, value included, is reported as unknown.
    QTest::newRow("option with a value")
        << QStringList{"--toggle=1"} << "unknown option '--toggle=1'";
    QTest::newRow("single dash") << QStringList{"-toggle"} << "unknown option '-toggle'";
    QTest::newRow("upper case") << QStringList{"--QUIT"} << "unknown option '--QUIT'";
    QTest::newRow("word") << QStringList{"house"} << "unexpected argument 'house'";
    QTest::newRow("empty argument") << QStringList{""} << "unexpected argument ''";
    QTest::newRow("word after option")
        << QStringList{"--show", "house"} << "unexpected argument 'house'";
    QTest::newRow("given twice") << QStringList{"--toggle", "--toggle"}
                                 << "--toggle is given twice";
    QTest::newRow("two commands") << QStringList{"--toggle", "--quit"}
                                  << "--toggle and --quit cannot be combined";
    QTest::newRow("word list with settings") << QStringList{"--word-list", "--settings"}
                                             << "--word-list and --settings cannot be combined";
    QTest::newRow("word list with a word")
        << QStringList{"--word-list", "Haus"} << "unexpected argument 'Haus'";
    QTest::newRow("word list misspelled")
        << QStringList{"--wordlist"} << "unknown option '--wordlist'";
    // Help gets no precedence over another command, and the message names the two in the order
    // given.
    QTest::newRow("help with a command")
        << QStringList{"--settings", "--help"} << "--settings and --help cannot be combined";
    QTest::newRow("unknown after a valid one")
        << QStringList{"--version", "--verbose"} << "unknown option '--verbose'";
    QTest::newRow("print without a word")
        << QStringList{"--print"} << "--print needs a word to look up";
    QTest::newRow("print an empty word")
        << QStringList{"--print", ""} << "--print needs a word to look up";
    // The no-break space U+00A0 counts as white space too, so nothing is left of this word once it
    // is trimmed.
    QTest::newRow("print a blank word")
        << QStringList{"--print", u" \t\u00A0"_qs} << "--print needs a word to look up";
    QTest::newRow("print a word too long") << QStringList{"--print", QString(100000, 'a')}
                                           << "the text to look up is longer than 1000 bytes";
    // 500 umlauts are 500 characters but 1000 bytes; one more letter is too many.
    QTest::newRow("print a word too long in bytes")
        << QStringList{"--print", QString(500, QChar(0xE4)) + "a"}
        << "the text to look up is longer than 1000 bytes";
    // The byte 0xff never occurs in UTF-8, so fromUtf8 puts U+FFFD in its place, and that
    // character is what the parser gets to see.
    QTest::newRow("print invalid UTF-8") << QStringList{"--print", QString::fromUtf8("Ha\xffus")}
                                         << "the text to look up is not valid UTF-8";
    QTest::newRow("print a lone surrogate")
        << QStringList{"--print", u"Ha"_qs + QChar(0xDCDC) + u"us"_qs}
        << "the text to look up is not valid UTF-8";
    // A hex escape takes in every hex digit that follows, so the next letter must not be one of a
    // to f; the u ends this one at 1b.
    QTest::newRow("print a control character")
        << QStringList{"--print", "Ha\x1bus"} << "the text to look up holds a control character";
    QTest::newRow("print with another option")
        << QStringList{"--print", "Haus", "--show"} << "--print and --show cannot be combined";
    QTest::newRow("print two words")
        << QStringList{"--print", "Haus", "Boot"} << "unexpected argument 'Boot'";
    QTest::newRow("lookup without text")
        << QStringList{"--lookup"} << "--lookup needs the text to look up";
    QTest::newRow("lookup of 1001 bytes")
        << QStringList{"--lookup", QString(500, QChar(0x00e4)) + 'a'}
        << "the text to look up is longer than 1000 bytes";
    QTest::newRow("lookup of a control character")
        << QStringList{"--lookup", "Hu\x1bnd"} << "the text to look up holds a control character";
    // The arguments are read as UTF-8, which turns bytes that are none into U+FFFD.
    QTest::newRow("lookup of invalid UTF-8")
        << QStringList{"--lookup", QString::fromLocal8Bit("Hu\xffnd")}
        << "the text to look up is not valid UTF-8";
    // The two spellings count as the same option, so mixing them is still a repetition.
    QTest::newRow("lookup twice") << QStringList{"--lookup", "a", "--lookup=b"}
                                  << "--lookup is given twice";
    QTest::newRow("lookup with a command")
        << QStringList{"--lookup", "a", "--toggle"} << "--lookup and --toggle cannot be combined";
}

void CommandLineTest::refusesWhatMakesNoSense()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // Only the message is compared: the action and text that come with an error are left open.
    QCOMPARE(parseCommandLine(arguments).error, error);
}

void CommandLineTest::readsTheWordToPrint_data()
{
    QTest::addColumn<QString>("word");

    QTest::newRow("word") << u"schön"_qs;
    // White space is made single spaces and trimmed, as for --lookup.
    QTest::newRow("blanks around") << " Haus\n";
    // A line break is a control character as well as white space. It must become a space before
    // control characters are refused, which makes this "Haus Boot" and not an error.
    QTest::newRow("line break inside") << "Haus\nBoot";
    QTest::newRow("looks like an option") << "--toggle";
    // Quotes, brackets and stars come back unchanged, as the parser gives them no meaning.
    QTest::newRow("search syntax") << "\"NEAR(*";
    QTest::newRow("exactly 1000 bytes") << QString(500, QChar(0xE4));
}

void CommandLineTest::readsTheWordToPrint()
{
    QFETCH(QString, word);

    const CommandLine commandLine = parseCommandLine({"--print", word});
    QCOMPARE(commandLine.error, QString());
    QCOMPARE(commandLine.action, CommandLineAction::print);
    // The expected text is worked out from the row by simplified(), which trims the ends and turns
    // each inner run of white space into one space: " Haus\n" must give "Haus".
    QCOMPARE(commandLine.text, word.simplified());
}

// Runs the tests without creating an application object, so parseCommandLine is exercised here
// with none in existence.
QTEST_APPLESS_MAIN(CommandLineTest)

#include "tst_CommandLine.moc"
