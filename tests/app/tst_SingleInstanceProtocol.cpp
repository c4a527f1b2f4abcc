/*
 * Checks the text protocol between a start and the running instance, one line per request: a verb,
 * optional key=value fields and a newline. parseRequest is fed bytes as a server might hold them
 * at some moment and gives a status and a request; encodeRequest is checked both by parsing its
 * output back and by comparing exact bytes. The parser refuses a line that departs from the
 * accepted form, while the encoder leaves out a value it cannot carry and still produces a valid
 * line.
 */
#include "app/SingleInstanceProtocol.h"

#include <QTest>

using namespace vellumora::single_instance;

Q_DECLARE_METATYPE(vellumora::single_instance::ParseStatus)
Q_DECLARE_METATYPE(vellumora::single_instance::Request)

class SingleInstanceProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void parsesWhatWasReceived_data();
    void parsesWhatWasReceived();
    void encodedRequestParsesBack_data();
    void encodedRequestParsesBack();
    void valueThatCannotBeCarriedIsLeftOut_data();
    void valueThatCannotBeCarriedIsLeftOut();
};

void SingleInstanceProtocolTest::parsesWhatWasReceived_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<Request>("request");

    // The default request, expected with each status other than complete: a refused line must not
    // hand on half-read fields. It also equals a plain SHOW.
    const Request none;
    // "SHOW startup-id=" and the newline take 17 of the bytes.
    const QByteArray longestId(maximumRequestSize - 17, 'x');
    QTest::newRow("show") << QByteArray("SHOW\n") << ParseStatus::complete << none;
    QTest::newRow("toggle") << QByteArray("TOGGLE\n") << ParseStatus::complete
                            << Request{Command::toggle, {}, {}};
    QTest::newRow("settings") << QByteArray("SETTINGS\n") << ParseStatus::complete
                              << Request{Command::settings, {}, {}};
    QTest::newRow("word list") << QByteArray("WORDLIST\n") << ParseStatus::complete
                               << Request{Command::wordList, {}, {}};
    QTest::newRow("word list in lower case")
        << QByteArray("wordlist\n") << ParseStatus::malformed << none;
    QTest::newRow("word list with a text")
        << QByteArray("WORDLIST text=SGF1cw\n") << ParseStatus::malformed << none;
    QTest::newRow("quit") << QByteArray("QUIT\n") << ParseStatus::complete
                          << Request{Command::quit, {}, {}};
    QTest::newRow("show with startup id")
        << QByteArray("SHOW startup-id=launcher/vellumora-42_TIME1234\n") << ParseStatus::complete
        << Request{Command::show, "launcher/vellumora-42_TIME1234", {}};
    QTest::newRow("toggle with activation token")
        << QByteArray("TOGGLE activation-token=a=b:c\n") << ParseStatus::complete
        << Request{Command::toggle, {}, "a=b:c"};
    QTest::newRow("both values") << QByteArray("SHOW startup-id=s_TIME1 activation-token=t\n")
                                 << ParseStatus::complete << Request{Command::show, "s_TIME1", "t"};
    // Exactly at the limit: 17 bytes around an id of maximumRequestSize - 17. The limit includes
    // the newline.
    QTest::newRow("longest request")
        << "SHOW startup-id=" + longestId + '\n'
        << ParseStatus::complete << Request{Command::show, longestId, {}};
    // The text travels in the URL alphabet of base 64 without padding, so the 4 bytes of Hund take
    // 6 characters.
    QTest::newRow("lookup") << QByteArray("LOOKUP text=SHVuZA\n") << ParseStatus::complete
                            << Request{Command::lookup, {}, {}, QStringLiteral("Hund")};
    QTest::newRow("lookup of nothing")
        << QByteArray("LOOKUP\n") << ParseStatus::complete << Request{Command::lookup, {}, {}};
    QTest::newRow("lookup text not in base 64")
        << QByteArray("LOOKUP text=Hu!d\n") << ParseStatus::malformed << none;
    // Valid as base 64, so it is the check of the decoded bytes that has to refuse it.
    QTest::newRow("lookup text not UTF-8")
        << QByteArray("LOOKUP text=_w\n") << ParseStatus::malformed << none;
    QTest::newRow("lookup text with a control character")
        << "LOOKUP text=" + QByteArray("a\x1b").toBase64(QByteArray::Base64UrlEncoding) + '\n'
        << ParseStatus::malformed << none;
    // One byte past the 1000 a text may have. Its 1335 encoded characters are refused as malformed
    // and not as oversized, since the size limit leaves the text out of account.
    QTest::newRow("lookup text of 1001 bytes")
        << "LOOKUP text=" +
               QByteArray(1001, 'a').toBase64(QByteArray::Base64UrlEncoding |
                                              QByteArray::OmitTrailingEquals) +
               '\n'
        << ParseStatus::malformed << none;
    // The text may take a lookup past the limit of other requests, the fields beside it not.
    const QByteArray longestLookupId = longestId.chopped(2);
    // Without its text field the line is "LOOKUP startup-id=" (18 bytes), the id and a newline: 19
    // + (maximumRequestSize - 19) meets the limit exactly, which is why the id is 2 shorter than
    // for SHOW.
    QTest::newRow("lookup whose other fields reach the limit")
        << "LOOKUP text=SHVuZA startup-id=" + longestLookupId + '\n'
        << ParseStatus::complete
        << Request{Command::lookup, longestLookupId, {}, QStringLiteral("Hund")};
    QTest::newRow("lookup whose other fields pass the limit")
        << "LOOKUP text=SHVuZA startup-id=" + longestLookupId + "x\n"
        << ParseStatus::oversized << none;
    QTest::newRow("text for another command")
        << QByteArray("SHOW text=SHVuZA\n") << ParseStatus::malformed << none;
    // Incomplete is no refusal: the rest may still come, so a reader can go on waiting.
    QTest::newRow("nothing yet") << QByteArray() << ParseStatus::incomplete << none;
    QTest::newRow("half a request") << QByteArray("SHO") << ParseStatus::incomplete << none;
    QTest::newRow("one byte too long") << "SHOW startup-id=" + longestId + "x\n"
                                       << ParseStatus::oversized << none;
    // A newline could only come as a byte beyond the limit, so waiting for more is pointless and
    // the answer is oversized, not incomplete.
    QTest::newRow("limit reached without newline")
        << QByteArray(maximumRequestSize, 'S') << ParseStatus::oversized << none;
    QTest::newRow("unknown verb") << QByteArray("STOP\n") << ParseStatus::malformed << none;
    QTest::newRow("lower case") << QByteArray("show\n") << ParseStatus::malformed << none;
    QTest::newRow("verb run on") << QByteArray("SHOWME\n") << ParseStatus::malformed << none;
    QTest::newRow("trailing space") << QByteArray("SHOW \n") << ParseStatus::malformed << none;
    QTest::newRow("two spaces") << QByteArray("SHOW  startup-id=a\n") << ParseStatus::malformed
                                << none;
    QTest::newRow("value without key")
        << QByteArray("SHOW launcher-1_TIME2\n") << ParseStatus::malformed << none;
    QTest::newRow("unknown key") << QByteArray("SHOW display=:0\n") << ParseStatus::malformed
                                 << none;
    QTest::newRow("empty value") << QByteArray("SHOW startup-id=\n") << ParseStatus::malformed
                                 << none;
    QTest::newRow("key given twice")
        << QByteArray("SHOW startup-id=a startup-id=b\n") << ParseStatus::malformed << none;
    QTest::newRow("keys out of order")
        << QByteArray("SHOW activation-token=t startup-id=s\n") << ParseStatus::malformed << none;
    QTest::newRow("control character")
        << QByteArray("SHOW startup-id=a\tb\n") << ParseStatus::malformed << none;
    // The length is given, as the constructor would otherwise stop at the null byte: 17 bytes
    // before it, the null, b and the newline make 20.
    QTest::newRow("null byte") << QByteArray("SHOW startup-id=a\0b\n", 20) << ParseStatus::malformed
                               << none;
    QTest::newRow("not ASCII") << QByteArray("SHOW startup-id=\xc3\xa4\n") << ParseStatus::malformed
                               << none;
    QTest::newRow("carriage return") << QByteArray("SHOW\r\n") << ParseStatus::malformed << none;
    // The first line alone would be complete; what follows it spoils the whole, so no request
    // comes out of it.
    QTest::newRow("bytes after the request")
        << QByteArray("SHOW\nSHOW\n") << ParseStatus::malformed << none;
    QTest::newRow("empty line") << QByteArray("\n") << ParseStatus::malformed << none;
}

void SingleInstanceProtocolTest::parsesWhatWasReceived()
{
    QFETCH(QByteArray, received);
    QFETCH(ParseStatus, status);
    QFETCH(Request, request);

    const ParseResult result = parseRequest(received);
    QCOMPARE(result.status, status);
    QCOMPARE(result.request, request);
}

// Round trip of requests the encoder can carry in full. The largest row has a text of 333 * 3 + 1
// = 1000 bytes, the most allowed, beside a verb and fields that take 6 + 12 + 480 + 18 + 480 + 1 =
// 997 bytes with the newline, still within the limit for them.
void SingleInstanceProtocolTest::encodedRequestParsesBack_data()
{
    QTest::addColumn<Request>("request");

    QTest::newRow("without values") << Request{};
    QTest::newRow("quit") << Request{Command::quit, {}, {}};
    QTest::newRow("word list") << Request{Command::wordList, "launcher-5_TIME3", "token"};
    QTest::newRow("with startup id")
        << Request{Command::show, "gnome-shell-1234-host-vellumora-0_TIME5678", {}};
    QTest::newRow("with both") << Request{Command::settings, "launcher-2_TIME9",
                                          "0b2f6e1c-token_of:compositor"};
    QTest::newRow("lookup") << Request{Command::lookup, "s_TIME1", "t", QStringLiteral("Hund")};
    QTest::newRow("lookup of nothing") << Request{Command::lookup, {}, {}};
    // U+FEFF in front of a text from another application is part of it, no byte order mark.
    QTest::newRow("lookup of a text beginning with U+FEFF")
        << Request{Command::lookup, {}, {}, QChar(0xFEFF) + QStringLiteral("Hund")};
    // The longest text and the longest values beside it: the text has a limit of its own.
    QTest::newRow("lookup of the longest text")
        << Request{Command::lookup, QByteArray(480, 's'), QByteArray(480, 't'),
                   QString(333, QChar(0x20ac)) + QStringLiteral("a")};
}

void SingleInstanceProtocolTest::encodedRequestParsesBack()
{
    QFETCH(Request, request);

    const ParseResult result = parseRequest(encodeRequest(request));
    QCOMPARE(result.status, ParseStatus::complete);
    QCOMPARE(result.request, request);
}

// A value is kept whole or dropped whole, not cut. In the last row SHOW, the 600-byte id and the
// newline take 617 bytes; the token would add 18 + 600 and pass the limit, so it goes.
void SingleInstanceProtocolTest::valueThatCannotBeCarriedIsLeftOut_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QByteArray>("encoded");

    // A space separates fields, so an id containing one would be read as two; the token behind it
    // is still carried.
    QTest::newRow("space in startup id")
        << Request{Command::toggle, "one two", "t"} << QByteArray("TOGGLE activation-token=t\n");
    // The newline would end the request early and leave QUIT as a line of its own.
    QTest::newRow("newline in token")
        << Request{Command::show, "s", "one\nQUIT"} << QByteArray("SHOW startup-id=s\n");
    QTest::newRow("startup id too long")
        << Request{Command::show, QByteArray(maximumRequestSize, 'x'), {}} << QByteArray("SHOW\n");
    // Each fits on its own, but not both: the first is kept whole.
    QTest::newRow("token no longer fits")
        << Request{Command::show, QByteArray(600, 's'), QByteArray(600, 't')}
        << "SHOW startup-id=" + QByteArray(600, 's') + '\n';
}

void SingleInstanceProtocolTest::valueThatCannotBeCarriedIsLeftOut()
{
    QFETCH(Request, request);
    QFETCH(QByteArray, encoded);

    QCOMPARE(encodeRequest(request), encoded);
    // Whatever was dropped, the command must still arrive: the shortened line is itself a complete
    // request.
    QCOMPARE(parseRequest(encoded).status, ParseStatus::complete);
}

// Neither function needs an event loop or an application object, so none is created.
QTEST_APPLESS_MAIN(SingleInstanceProtocolTest)

#include "tst_SingleInstanceProtocol.moc"
