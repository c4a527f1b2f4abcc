#include "platform/x11/X11SelectionSource.h"
#include "tests/support/XvfbServer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;

namespace {

// Bounds a failure, not the timing: a sanitized build on a loaded machine is slow.
constexpr int answerTimeoutMilliseconds = 20000;

// Runs the event loop until `isDone`, letting it sleep between events as the application's
// does: the source reads what Xlib has already queued just before the loop sleeps.
bool waitUntil(const std::function<bool()>& isDone)
{
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (isDone() || elapsed.hasExpired(answerTimeoutMilliseconds)) {
            loop.quit();
        }
    });
    tick.start(10);
    if (!isDone()) {
        loop.exec();
    }
    return isDone();
}

// The client that owns PRIMARY now, as the server has it.
Window primaryOwner()
{
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return None;
    }
    const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
    XCloseDisplay(display);
    return owner;
}

// Makes xclip the owner of PRIMARY with `bytes`, serving one request and then ending, so that
// its end tells that it has answered. Runs until then.
class XclipSelection {
public:
    explicit XclipSelection(const QByteArray& bytes)
        : m_previousOwner(primaryOwner())
    {
        m_process.start(QStringLiteral("xclip"),
                        {QStringLiteral("-i"), QStringLiteral("-loops"), QStringLiteral("1"),
                         QStringLiteral("-quiet"), QStringLiteral("-selection"),
                         QStringLiteral("primary")});
        m_process.write(bytes);
        m_process.closeWriteChannel();
    }
    XclipSelection(const XclipSelection&) = delete;
    XclipSelection& operator=(const XclipSelection&) = delete;
    ~XclipSelection()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // True once the server has made xclip the owner; xclip's own message may come first.
    [[nodiscard]] bool waitUntilOwned()
    {
        return QTest::qWaitFor(
            [this] {
                const Window owner = primaryOwner();
                return owner != None && owner != m_previousOwner;
            },
            answerTimeoutMilliseconds);
    }
    // True once xclip has answered its one request and ended.
    [[nodiscard]] bool waitUntilAnswered()
    {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                               answerTimeoutMilliseconds);
    }

private:
    Window m_previousOwner;
    QProcess m_process;
};

// Another client that takes PRIMARY and never answers a request for it.
class SilentOwner {
public:
    SilentOwner()
        : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr) {
            return;
        }
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, XA_PRIMARY, m_window, CurrentTime);
        XSync(m_display, False);
    }
    SilentOwner(const SilentOwner&) = delete;
    SilentOwner& operator=(const SilentOwner&) = delete;
    ~SilentOwner()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }

    [[nodiscard]] bool ownsSelection() const
    {
        return m_display != nullptr && XGetSelectionOwner(m_display, XA_PRIMARY) == m_window;
    }

private:
    Display* m_display;
    Window m_window = None;
};

} // namespace

// Reads PRIMARY from other clients of a private Xvfb server, as the panel does when it opens.
class X11SelectionSourceDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit X11SelectionSourceDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void readsAnotherClientsSelection_data();
    void readsAnotherClientsSelection();
    void reportsNothingForWhatIsNoShortText_data();
    void reportsNothingForWhatIsNoShortText();
    void ownerThatNeverAnswersHoldsUpNothing();
    void ourOwnSelectionIsNotRead();

private:
    QString m_skipReason;
};

void X11SelectionSourceDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
}

void X11SelectionSourceDesktopTest::readsAnotherClientsSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "Wasser";
    QTest::newRow("umlauts and sharp s") << u"Bär, Straße"_qs;
    QTest::newRow("outside the basic plane") << u"🏠"_qs;
}

void X11SelectionSourceDesktopTest::readsAnotherClientsSelection()
{
    QFETCH(QString, text);
    const std::unique_ptr<x11::X11SelectionSource> source = x11::X11SelectionSource::create();
    QVERIFY(source);
    XclipSelection owner(text.toUtf8());
    QVERIFY(owner.waitUntilOwned());

    std::optional<SelectedText> reported;
    const auto watch =
        source->watch([&reported](const SelectedText& selection) { reported = selection; });

    QVERIFY(waitUntil([&] { return reported.has_value(); }));
    QCOMPARE(reported->text, text);
    QVERIFY(!reported->isOurs);
}

void X11SelectionSourceDesktopTest::reportsNothingForWhatIsNoShortText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("10 kB") << QByteArray(10'000, 'a');
    QTest::newRow("not UTF-8") << QByteArray("Wa\xffsser");
}

void X11SelectionSourceDesktopTest::reportsNothingForWhatIsNoShortText()
{
    QFETCH(QByteArray, bytes);
    const std::unique_ptr<x11::X11SelectionSource> source = x11::X11SelectionSource::create();
    QVERIFY(source);
    XclipSelection owner(bytes);
    QVERIFY(owner.waitUntilOwned());
    bool isReported = false;
    const auto watch = source->watch([&isReported](const SelectedText&) { isReported = true; });

    QVERIFY(owner.waitUntilAnswered());
    // The answer was on its way when xclip ended; a moment more lets it be read and refused.
    QElapsedTimer settling;
    settling.start();
    QVERIFY(waitUntil([&settling] { return settling.hasExpired(200); }));
    QVERIFY(!isReported);
}

void X11SelectionSourceDesktopTest::ownerThatNeverAnswersHoldsUpNothing()
{
    const std::unique_ptr<x11::X11SelectionSource> source = x11::X11SelectionSource::create();
    QVERIFY(source);
    std::optional<SilentOwner> silent(std::in_place);
    QVERIFY(silent->ownsSelection());
    QStringList reported;
    const auto handler = [&reported](const SelectedText& selection) {
        reported.append(selection.text);
    };

    {
        // The watch returns at once and the event loop goes on while the owner keeps silent.
        const auto unanswered = source->watch(handler);
        bool isLoopRunning = false;
        QTimer::singleShot(0, [&isLoopRunning] { isLoopRunning = true; });
        QVERIFY(waitUntil([&] { return isLoopRunning; }));
    }

    // The next selection, of an owner that answers, is read as usual.
    XclipSelection owner(QByteArrayLiteral("Feuer"));
    QVERIFY(owner.waitUntilOwned());
    const auto watch = source->watch(handler);
    QVERIFY(waitUntil([&] { return !reported.isEmpty(); }));
    QCOMPARE(reported, QStringList{QStringLiteral("Feuer")});
}

void X11SelectionSourceDesktopTest::ourOwnSelectionIsNotRead()
{
    const std::unique_ptr<x11::X11SelectionSource> source = x11::X11SelectionSource::create();
    QVERIFY(source);
    QGuiApplication::clipboard()->setText(QStringLiteral("Wasser"), QClipboard::Selection);
    QVERIFY(QGuiApplication::clipboard()->ownsSelection());

    std::optional<SelectedText> reported;
    const auto watch =
        source->watch([&reported](const SelectedText& selection) { reported = selection; });
    QVERIFY(!reported);

    QVERIFY(waitUntil([&] { return reported.has_value(); }));
    QVERIFY(reported->isOurs);
    QCOMPARE(reported->text, QString());
}

int main(int argc, char** argv)
{
    // Started before the application, which connects to its display at construction, and
    // stopped after it.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {QStringLiteral("xclip")});
    QGuiApplication application(argc, argv);
    X11SelectionSourceDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_X11SelectionSourceDesktop.moc"
