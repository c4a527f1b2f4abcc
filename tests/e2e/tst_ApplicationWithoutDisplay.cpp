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

QTEST_GUILESS_MAIN(ApplicationWithoutDisplayTest)

#include "tst_ApplicationWithoutDisplay.moc"
