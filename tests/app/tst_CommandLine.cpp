#include "app/CommandLine.h"

#include <QTest>

using namespace vellumora;

Q_DECLARE_METATYPE(vellumora::CommandLineAction)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheOption_data();
    void readsTheOption();
    void refusesWhatMakesNoSense_data();
    void refusesWhatMakesNoSense();
};

void CommandLineTest::readsTheOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineAction>("action");

    QTest::newRow("nothing") << QStringList() << CommandLineAction::start;
    QTest::newRow("toggle") << QStringList{"--toggle"} << CommandLineAction::toggle;
    QTest::newRow("show") << QStringList{"--show"} << CommandLineAction::show;
    QTest::newRow("settings") << QStringList{"--settings"} << CommandLineAction::settings;
    QTest::newRow("quit") << QStringList{"--quit"} << CommandLineAction::quit;
    QTest::newRow("help") << QStringList{"--help"} << CommandLineAction::help;
    QTest::newRow("short help") << QStringList{"-h"} << CommandLineAction::help;
    QTest::newRow("version") << QStringList{"--version"} << CommandLineAction::version;
}

void CommandLineTest::readsTheOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineAction, action);

    const CommandLine commandLine = parseCommandLine(arguments);
    QCOMPARE(commandLine.error, QString());
    QCOMPARE(commandLine.action, action);
}

void CommandLineTest::refusesWhatMakesNoSense_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown option") << QStringList{"--hide"} << "unknown option '--hide'";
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
    QTest::newRow("help with a command")
        << QStringList{"--settings", "--help"} << "--settings and --help cannot be combined";
    QTest::newRow("unknown after a valid one")
        << QStringList{"--version", "--verbose"} << "unknown option '--verbose'";
}

void CommandLineTest::refusesWhatMakesNoSense()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    QCOMPARE(parseCommandLine(arguments).error, error);
}

QTEST_APPLESS_MAIN(CommandLineTest)

#include "tst_CommandLine.moc"
