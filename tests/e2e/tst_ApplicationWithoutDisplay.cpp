#include "tests/e2e/ApplicationProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);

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
};

void ApplicationWithoutDisplayTest::saysThereIsNoDisplay_data()
{
    QTest::addColumn<QString>("display");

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
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());

    QProcess application;
    application.setProcessEnvironment(environment);
    application.start(applicationPath, QStringList());
    QVERIFY(application.waitForFinished(vellumora::test::eventTimeoutMilliseconds));

    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(application.readAllStandardError()),
             QStringLiteral("Vellumora needs a graphical desktop session, but no X display could "
                            "be opened (DISPLAY is unset or its server is not reachable).\n"));
    QVERIFY(application.readAllStandardOutput().isEmpty());
}

void ApplicationWithoutDisplayTest::answersTheCommandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errorStart");

    const QString usageStart = QStringLiteral("Usage: vellumora [OPTION]\n");
    QTest::newRow("help") << QStringList{"--help"} << 0 << usageStart << QString();
    QTest::newRow("short help") << QStringList{"-h"} << 0 << usageStart << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("Vellumora " VELLUMORA_VERSION "\n") << QString();
    QTest::newRow("unknown option") << QStringList{"--hide"} << 2 << QString()
                                    << "vellumora: unknown option '--hide'\n\n" + usageStart;
    QTest::newRow("two commands") << QStringList{"--show", "--quit"} << 2 << QString()
                                  << "vellumora: --show and --quit cannot be combined\n\n" +
                                         usageStart;
    QTest::newRow("text to look up too long")
        << QStringList{"--lookup", QString(1001, QLatin1Char('a'))} << 2 << QString()
        << "vellumora: the text to look up is longer than 1000 bytes\n\n" + usageStart;
    QTest::newRow("text to look up with a control character")
        << QStringList{"--lookup", "Hu\x1bnd"} << 2 << QString()
        << "vellumora: the text to look up holds a control character\n\n" + usageStart;
}

// Help, the version and a usage error need no desktop session, and start nothing.
void ApplicationWithoutDisplayTest::answersTheCommandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errorStart);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess application;
    application.setProcessEnvironment(environment);
    application.start(applicationPath, arguments);
    QVERIFY(application.waitForFinished(vellumora::test::eventTimeoutMilliseconds));

    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    QCOMPARE(application.exitCode(), exitCode);
    const QString standardOutput = QString::fromUtf8(application.readAllStandardOutput());
    const QString standardError = QString::fromUtf8(application.readAllStandardError());
    if (output.isEmpty()) {
        QCOMPARE(standardOutput, QString());
    } else {
        QVERIFY2(standardOutput.startsWith(output), qPrintable(standardOutput));
    }
    if (errorStart.isEmpty()) {
        QCOMPARE(standardError, QString());
    } else {
        QVERIFY2(standardError.startsWith(errorStart), qPrintable(standardError));
    }
}

QTEST_GUILESS_MAIN(ApplicationWithoutDisplayTest)

#include "tst_ApplicationWithoutDisplay.moc"
