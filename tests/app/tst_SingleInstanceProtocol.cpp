#include "app/SingleInstanceProtocol.h"

#include <QTest>

using namespace vellumora::single_instance;

Q_DECLARE_METATYPE(vellumora::single_instance::ParseStatus)

class SingleInstanceProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void parsesWhatWasReceived_data();
    void parsesWhatWasReceived();
    void encodedRequestParsesBack_data();
    void encodedRequestParsesBack();
    void idThatCannotBeCarriedIsLeftOut_data();
    void idThatCannotBeCarriedIsLeftOut();
};

void SingleInstanceProtocolTest::parsesWhatWasReceived_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<QByteArray>("startupId");

    const QByteArray longestId(maximumRequestSize - 6, 'x');
    QTest::newRow("show") << QByteArray("SHOW\n") << ParseStatus::complete << QByteArray();
    QTest::newRow("show with startup id")
        << QByteArray("SHOW launcher/vellumora-42_TIME1234\n") << ParseStatus::complete
        << QByteArray("launcher/vellumora-42_TIME1234");
    QTest::newRow("longest request") << "SHOW " + longestId + '\n'
                                     << ParseStatus::complete << longestId;
    QTest::newRow("nothing yet") << QByteArray() << ParseStatus::incomplete << QByteArray();
    QTest::newRow("half a request") << QByteArray("SHO") << ParseStatus::incomplete << QByteArray();
    QTest::newRow("one byte too long") << "SHOW " + longestId + "x\n"
                                       << ParseStatus::oversized << QByteArray();
    QTest::newRow("limit reached without newline")
        << QByteArray(maximumRequestSize, 'S') << ParseStatus::oversized << QByteArray();
    QTest::newRow("unknown verb") << QByteArray("QUIT\n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("lower case") << QByteArray("show\n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("verb run on") << QByteArray("SHOWME\n") << ParseStatus::malformed
                                 << QByteArray();
    QTest::newRow("empty id") << QByteArray("SHOW \n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("two words") << QByteArray("SHOW a b\n") << ParseStatus::malformed
                               << QByteArray();
    QTest::newRow("control character")
        << QByteArray("SHOW a\tb\n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("null byte") << QByteArray("SHOW a\0b\n", 9) << ParseStatus::malformed
                               << QByteArray();
    QTest::newRow("not ASCII") << QByteArray("SHOW \xc3\xa4\n") << ParseStatus::malformed
                               << QByteArray();
    QTest::newRow("carriage return")
        << QByteArray("SHOW\r\n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("bytes after the request")
        << QByteArray("SHOW\nSHOW\n") << ParseStatus::malformed << QByteArray();
    QTest::newRow("empty line") << QByteArray("\n") << ParseStatus::malformed << QByteArray();
}

void SingleInstanceProtocolTest::parsesWhatWasReceived()
{
    QFETCH(QByteArray, received);
    QFETCH(ParseStatus, status);
    QFETCH(QByteArray, startupId);

    const ParseResult result = parseRequest(received);
    QCOMPARE(result.status, status);
    QCOMPARE(result.request.startupId, startupId);
}

void SingleInstanceProtocolTest::encodedRequestParsesBack_data()
{
    QTest::addColumn<QByteArray>("startupId");

    QTest::newRow("without id") << QByteArray();
    QTest::newRow("with id") << QByteArray("gnome-shell-1234-host-vellumora-0_TIME5678");
}

void SingleInstanceProtocolTest::encodedRequestParsesBack()
{
    QFETCH(QByteArray, startupId);

    const ParseResult result = parseRequest(encodeRequest(ShowRequest{startupId}));
    QCOMPARE(result.status, ParseStatus::complete);
    QCOMPARE(result.request, ShowRequest{startupId});
}

void SingleInstanceProtocolTest::idThatCannotBeCarriedIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("startupId");

    QTest::newRow("space") << QByteArray("one two");
    QTest::newRow("newline") << QByteArray("one\nSHOW");
    QTest::newRow("too long") << QByteArray(maximumRequestSize, 'x');
}

void SingleInstanceProtocolTest::idThatCannotBeCarriedIsLeftOut()
{
    QFETCH(QByteArray, startupId);

    QVERIFY(!isCarriableStartupId(startupId));
    const QByteArray encoded = encodeRequest(ShowRequest{startupId});
    QCOMPARE(encoded, QByteArray("SHOW\n"));
}

QTEST_APPLESS_MAIN(SingleInstanceProtocolTest)

#include "tst_SingleInstanceProtocol.moc"
