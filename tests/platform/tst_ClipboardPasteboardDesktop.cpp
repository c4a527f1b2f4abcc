#include "platform/desktop/ClipboardPasteboard.h"
#include "tests/support/XvfbServer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <utility>

using namespace vellumora;

namespace {

// Bounds a hung xclip; the read itself returns as soon as our process has answered it.
constexpr int xclipTimeoutMilliseconds = 20000;

struct XclipRead {
    bool succeeded = false;
    QString text;
};

// Reads the CLIPBOARD selection the way another program pastes it. The owner of the selection
// is this process, so the event loop runs meanwhile to answer xclip's request.
XclipRead readWithXclip()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
    if (!xclip.waitForStarted() ||
        !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; },
                         xclipTimeoutMilliseconds)) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    return {xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0,
            QString::fromUtf8(xclip.readAllStandardOutput())};
}

} // namespace

// Writes through the real X clipboard of a private Xvfb server and reads it from xclip.
class ClipboardPasteboardDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit ClipboardPasteboardDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void otherProgramsPasteTheText_data();
    void otherProgramsPasteTheText();
    void clearedClipboardOffersNothing();

private:
    QString m_skipReason;
};

void ClipboardPasteboardDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
}

void ClipboardPasteboardDesktopTest::otherProgramsPasteTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "house";
    QTest::newRow("umlauts and sharp s") << u"Bär, Straße"_qs;
    QTest::newRow("whole entry") << "Haus: house | home";
    QTest::newRow("outside the basic plane") << u"🏠"_qs;
}

void ClipboardPasteboardDesktopTest::otherProgramsPasteTheText()
{
    QFETCH(QString, text);
    ClipboardPasteboard pasteboard;

    pasteboard.clearContents();
    QVERIFY(pasteboard.setString(text));
    const XclipRead read = readWithXclip();
    QVERIFY(read.succeeded);
    QCOMPARE(read.text, text);
}

void ClipboardPasteboardDesktopTest::clearedClipboardOffersNothing()
{
    ClipboardPasteboard pasteboard;
    QVERIFY(pasteboard.setString(QStringLiteral("house")));

    pasteboard.clearContents();
    const XclipRead read = readWithXclip();
    QVERIFY(!read.succeeded || read.text.isEmpty());
}

int main(int argc, char** argv)
{
    // Started before the application, which connects to its display at construction, and
    // stopped after it.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {QStringLiteral("xclip")});
    QGuiApplication application(argc, argv);
    ClipboardPasteboardDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ClipboardPasteboardDesktop.moc"
