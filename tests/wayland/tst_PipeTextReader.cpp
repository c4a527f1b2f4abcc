#include "platform/wayland/PipeTextReader.h"
#include "platform/wayland/UniqueFd.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vellumora::wayland;

namespace {

// Small, so that the rows show the bound with short texts.
constexpr qsizetype byteLimit = 10;

// Bounds a failure (a report that never comes), not the timing.
constexpr int failureTimeoutMilliseconds = 5000;

int bytesInPipe(const UniqueFd& end)
{
    int count = 0;
    return ::ioctl(end.get(), FIONREAD, &count) == 0 ? count : -1;
}

bool writeAll(const UniqueFd& end, const QByteArray& bytes)
{
    return ::write(end.get(), bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
}

// Whether the reader has closed its end: a write then fails (SIGPIPE is ignored in this test).
bool readEndClosed(const UniqueFd& writeEnd)
{
    return ::write(writeEnd.get(), "x", 1) < 0 && errno == EPIPE;
}

// Lets the event loop go round `turns` times through a zero timer, each time with a queued call
// besides: it comes back only if nothing holds the loop up.
void runEventLoopTurns(int turns)
{
    int timerTurns = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        QMetaObject::invokeMethod(
            &loop,
            [&loop, &timerTurns, turns] {
                if (timerTurns >= turns) {
                    loop.quit();
                }
            },
            Qt::QueuedConnection);
        ++timerTurns;
    });
    timer.start();
    loop.exec();
}

} // namespace

// The text another application writes into a pipe is read as it comes, on the thread of the event
// loop, which it never holds up: not for a writer that never writes or stalls halfway, nor for one
// with more to say than the bound, whose pipe is closed as soon as the bound is passed.
class PipeTextReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readsTheWholeTextAsItComes_data();
    void readsTheWholeTextAsItComes();
    void writerThatStallsHoldsUpNothing_data();
    void writerThatStallsHoldsUpNothing();

private:
    void startReading();

    UniqueFd m_writeEnd;
    std::unique_ptr<PipeTextReader> m_reader;
    int m_reports = 0;
    std::optional<QString> m_reported;
};

void PipeTextReaderTest::initTestCase()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void PipeTextReaderTest::init()
{
    m_reports = 0;
    m_reported.reset();
}

void PipeTextReaderTest::cleanup()
{
    m_reader.reset();
    m_writeEnd.reset();
}

void PipeTextReaderTest::startReading()
{
    std::optional<Pipe> pipe = openPipeForWriter();
    QVERIFY(pipe);
    m_writeEnd = std::move(pipe->writeEnd);
    m_reader = std::make_unique<PipeTextReader>(std::move(pipe->readEnd), byteLimit,
                                                [this](const std::optional<QString>& text) {
                                                    ++m_reports;
                                                    m_reported = text;
                                                    // As a watch that ends on its report does.
                                                    m_reader.reset();
                                                });
}

void PipeTextReaderTest::readsTheWholeTextAsItComes_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<bool>("writerCloses");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("text");

    QTest::newRow("one piece") << QByteArrayList{"Wasser"} << true << true << "Wasser";
    QTest::newRow("in pieces") << QByteArrayList{"Was", "s", "er"} << true << true << "Wasser";
    QTest::newRow("a character cut between pieces") << QByteArrayList{"Stra\xC3", "\x9F"
                                                                                  "e"}
                                                    << true << true << QStringLiteral("Straße");
    QTest::newRow("nothing") << QByteArrayList{} << true << true << "";
    QTest::newRow("as long as the bound")
        << QByteArrayList{"Donau", "schif"} << true << true << "Donauschif";
    QTest::newRow("one byte past the bound")
        << QByteArrayList{"Donau", "schiff"} << true << false << "";
    QTest::newRow("past the bound, the writer goes on")
        << QByteArrayList{"Donau", "schifffahrt"} << false << false << "";
    QTest::newRow("invalid UTF-8") << QByteArrayList{"Wa\xFFsser"} << true << false << "";
    QTest::newRow("a character cut off at the end")
        << QByteArrayList{"Stra\xC3"} << true << false << "";
}

void PipeTextReaderTest::readsTheWholeTextAsItComes()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(bool, writerCloses);
    QFETCH(bool, hasText);
    QFETCH(QString, text);
    startReading();
    QVERIFY(m_reader);

    for (const QByteArray& piece : pieces) {
        QVERIFY(writeAll(m_writeEnd, piece));
        // Each piece is taken as it comes, the writer still at work.
        QTRY_VERIFY_WITH_TIMEOUT(m_reports > 0 || bytesInPipe(m_writeEnd) == 0,
                                 failureTimeoutMilliseconds);
    }
    if (writerCloses) {
        m_writeEnd.reset();
    }

    QTRY_COMPARE_WITH_TIMEOUT(m_reports, 1, failureTimeoutMilliseconds);
    QCOMPARE(m_reported.has_value(), hasText);
    if (hasText) {
        QCOMPARE(*m_reported, text);
    }
    if (!writerCloses) {
        // Not read to its end: the pipe is closed at once, and the writer learns it.
        QVERIFY(readEndClosed(m_writeEnd));
    }
}

void PipeTextReaderTest::writerThatStallsHoldsUpNothing_data()
{
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("never writes") << QByteArray();
    QTest::newRow("stops halfway") << QByteArray("Was");
}

void PipeTextReaderTest::writerThatStallsHoldsUpNothing()
{
    QFETCH(QByteArray, written);
    startReading();
    QVERIFY(writeAll(m_writeEnd, written));

    // Timers and queued calls go on while the writer keeps its end open without a word.
    runEventLoopTurns(100);
    QCOMPARE(bytesInPipe(m_writeEnd), 0);
    QCOMPARE(m_reports, 0);

    // The reader's going costs the writer its pipe, and reports nothing.
    m_reader.reset();
    QVERIFY(readEndClosed(m_writeEnd));
    runEventLoopTurns(1);
    QCOMPARE(m_reports, 0);
}

QTEST_GUILESS_MAIN(PipeTextReaderTest)
#include "tst_PipeTextReader.moc"
