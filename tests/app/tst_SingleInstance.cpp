/*
 * Runs several starts of the application against one another inside one process, over Unix sockets
 * and a lock file. A start first calls claim, which either settles the matter (request forwarded,
 * nothing to quit, failure) or returns a vacancy; occupy then turns the vacancy into a listening
 * server. The server answers from the event loop of the test's thread, so a start that is to be
 * answered runs on a second thread while the first one processes events. Destroying the server
 * ends the instance and frees its place for the next claim.
 */
#include "app/SingleInstance.h"
#include "app/SingleInstanceClient.h"
#include "app/SingleInstancePeer.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vellumora;
using namespace vellumora::single_instance;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(vellumora::single_instance::ForwardResult)
Q_DECLARE_METATYPE(vellumora::single_instance::Request)

namespace {

// Long enough never to run out in a test that is not about running out.
constexpr Timeouts patient{10000ms, 10000ms, 3600000ms};
// A generous bound on a failing test, not a timing.
constexpr int waitMilliseconds = 30000;

// Sends `request` from another thread, as a second start would, while this thread's event loop
// serves it; nothing when no result comes back.
std::optional<ForwardResult> forwardFromAnotherThread(const QString& socketPath,
                                                      const Request& request)
{
    // The thread gets copies of the arguments, and std::launch::async makes it a real one: a
    // deferred call would run only inside get(), on this thread, with nobody left to serve it.
    std::future<ForwardResult> result = std::async(std::launch::async, [socketPath, request] {
        return forwardRequest(socketPath, request, patient.answer);
    });
    // The wait processes events, which lets a server living on this thread read and answer.
    // Calling get() at once would block the loop, and the request would run into its time-out.
    if (!QTest::qWaitFor([&] { return result.wait_for(0s) == std::future_status::ready; },
                         waitMilliseconds)) {
        return std::nullopt;
    }
    return result.get();
}

// Both steps of a start that finds no instance, as the application takes them.
Claim claimNow(const InstanceLocation& location, const Request& request, const Timeouts& timeouts)
{
    Claim claimed = claim(location, request, timeouts);
    if (claimed.outcome != ClaimOutcome::vacant) {
        return claimed;
    }
    // Moved, because the vacancy holds the place until occupy has taken it over.
    return occupy(std::move(claimed.vacancy));
}

// A socket file with no listener behind it, as a process killed while it listened leaves.
bool leaveStaleSocket(const QString& path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-filled, so that the byte after the copied path ends it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // bind creates the file, and closing the descriptor does not remove it. As listen is not
    // called, a later connection finds the path but is refused.
    const bool bound =
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(descriptor);
    return bound;
}

// A listener that accepts into its backlog but never reads or answers, as a hung instance.
class SilentListener {
public:
    explicit SilentListener(const QString& path)
        : m_descriptor(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = path.toLocal8Bit();
        std::copy(encoded.begin(), encoded.end(), address.sun_path);
        // After listen the kernel completes a few connections by itself, so a client connects
        // without an accept and then waits for an answer that nobody writes.
        m_listening = ::bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address),
                             sizeof address) == 0 &&
                      ::listen(m_descriptor, 4) == 0;
    }
    // The descriptor has one owner; a copy would close it a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() { ::close(m_descriptor); }

    [[nodiscard]] bool isListening() const { return m_listening; }

private:
    int m_descriptor;
    bool m_listening = false;
};

} // namespace

// The decision at start and the socket's two ends, on real sockets in a runtime folder of the
// test's own.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void locationIsPerDisplay_data();
    void locationIsPerDisplay();
    void secondStartIsForwardedWithItsRequest_data();
    void secondStartIsForwardedWithItsRequest();
    void quitIsAcknowledgedOnceTheInstanceHasEnded();
    void quitWithoutInstanceStartsNone();
    void socketIsForThisUserOnly();
    void staleSocketIsTakenOver();
    void closedInstanceLeavesNoSocket();
    void silentInstanceFailsTheStartAndKeepsItsSocket();
    void startDecidingElsewhereFailsThisStart();
    void vacantStartHoldsThePlaceUntilItListensOrGivesUp();
    void nothingListeningIsNoInstance();
    void badClientIsDroppedAndLogged_data();
    void badClientIsDroppedAndLogged();
    void peerIsThisUser();

private:
    // Usable only after init has made the folder. The display value serves to form the file names,
    // as the table of locationIsPerDisplay shows, so no X server has to be there.
    [[nodiscard]] InstanceLocation location() const
    {
        return instanceLocation(m_runtime->path(), ":7", {});
    }

    std::unique_ptr<QTemporaryDir> m_runtime;
};

void SingleInstanceTest::init()
{
    // Qt Test calls init before each test function and each data row, so that none sees a socket
    // or lock of the one before; replacing the pointer deletes the previous folder with its
    // contents.
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
}

void SingleInstanceTest::locationIsPerDisplay_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QString>("stem");

    QTest::newRow("local") << QByteArray(":0") << QByteArray()
                           << "org.vellumora.Vellumora.display-0";
    QTest::newRow("local with screen")
        << QByteArray(":0.1") << QByteArray() << "org.vellumora.Vellumora.display-0";
    QTest::newRow("unix") << QByteArray("unix:0") << QByteArray()
                          << "org.vellumora.Vellumora.display-0";
    QTest::newRow("another local display")
        << QByteArray(":12") << QByteArray() << "org.vellumora.Vellumora.display-12";
    // The host stays in the name, the colon becomes an underscore and the screen is dropped, so
    // host.example:10.0 gives host.example_10.
    QTest::newRow("remote") << QByteArray("host.example:10.0") << QByteArray()
                            << "org.vellumora.Vellumora.display-host.example_10";
    QTest::newRow("path") << QByteArray("/tmp/launch-a/org.x:0") << QByteArray()
                          << "org.vellumora.Vellumora.display-_tmp_launch-a_org.x_0";
    QTest::newRow("unset") << QByteArray() << QByteArray() << "org.vellumora.Vellumora.display-_";
    // A Wayland session is one whether its X server is there or not, and whichever an
    // instance uses: a command bound in the desktop finds an instance drawing through X.
    QTest::newRow("Wayland with its X server") << QByteArray(":0") << QByteArray("wayland-0")
                                               << "org.vellumora.Vellumora.display-wayland-0";
    QTest::newRow("Wayland alone")
        << QByteArray() << QByteArray("wayland-0") << "org.vellumora.Vellumora.display-wayland-0";
    QTest::newRow("Wayland display as a path")
        << QByteArray() << QByteArray("/run/user/1000/wayland-1")
        << "org.vellumora.Vellumora.display-_run_user_1000_wayland-1";
}

void SingleInstanceTest::locationIsPerDisplay()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QString, stem);

    const InstanceLocation found =
        instanceLocation(QStringLiteral("/run/user/1000"), display, waylandDisplay);
    // Socket and lock share folder and stem, so that starts which would meet at one socket also
    // compete for one lock.
    QCOMPARE(found.socketPath, "/run/user/1000/" + stem + ".socket");
    QCOMPARE(found.lockPath, "/run/user/1000/" + stem + ".lock");
}

void SingleInstanceTest::secondStartIsForwardedWithItsRequest_data()
{
    QTest::addColumn<Request>("request");

    QTest::newRow("from a launcher")
        << Request{Command::show, "launcher-1-host-vellumora-0_TIME4242", {}};
    QTest::newRow("from a terminal") << Request{};
    QTest::newRow("toggle from a compositor")
        << Request{Command::toggle, {}, "2f8a0c1e-activation"};
    QTest::newRow("settings") << Request{Command::settings, "launcher-3_TIME9", {}};
    QTest::newRow("word list") << Request{Command::wordList, {}, "5e1d-activation"};
    // 1000 bytes of text, longer than any other request may be.
    QTest::newRow("lookup of the longest text") << Request{
        Command::lookup, "launcher-4_TIME7", "3c9d-activation", QString(500, QChar(0x00fc))};
}

void SingleInstanceTest::secondStartIsForwardedWithItsRequest()
{
    QFETCH(Request, request);
    const Claim first = claimNow(location(), {}, patient);
    QCOMPARE(first.outcome, ClaimOutcome::primary);
    QVERIFY(first.server);
    std::vector<Request> received;
    first.server->setOnRequest([&](const Request& sent) { received.push_back(sent); });

    std::future<Claim> second = std::async(
        std::launch::async, [this, request] { return claimNow(location(), request, patient); });
    QVERIFY(QTest::qWaitFor([&] { return second.wait_for(0s) == std::future_status::ready; },
                            waitMilliseconds));
    const Claim secondClaim = second.get();

    QCOMPARE(secondClaim.outcome, ClaimOutcome::forwarded);
    QVERIFY(!secondClaim.server);
    QCOMPARE(received, std::vector<Request>{request});
}

void SingleInstanceTest::quitIsAcknowledgedOnceTheInstanceHasEnded()
{
    Claim first = claimNow(location(), {}, patient);
    QCOMPARE(first.outcome, ClaimOutcome::primary);
    bool asked = false;
    // Only notes the request and does not end the instance, so that the test itself picks the
    // moment of the end.
    first.server->setOnRequest([&](const Request& sent) { asked = sent.command == Command::quit; });

    std::future<Claim> quitting = std::async(std::launch::async, [this] {
        return claimNow(location(), Request{Command::quit, {}, {}}, patient);
    });
    QVERIFY(QTest::qWaitFor([&] { return asked; }, waitMilliseconds));
    // Acknowledged, but still running: the start that asked goes on waiting.
    QVERIFY(quitting.wait_for(0s) != std::future_status::ready);
    // As the process ends.
    first.server.reset();
    QVERIFY(QTest::qWaitFor([&] { return quitting.wait_for(0s) == std::future_status::ready; },
                            waitMilliseconds));
    QCOMPARE(quitting.get().outcome, ClaimOutcome::forwarded);
}

void SingleInstanceTest::quitWithoutInstanceStartsNone()
{
    QVERIFY(leaveStaleSocket(location().socketPath));

    const Claim claimed = claimNow(location(), Request{Command::quit, {}, {}}, patient);

    QCOMPARE(claimed.outcome, ClaimOutcome::notRunning);
    QVERIFY(!claimed.server);
    // Nothing is listening afterwards, so the quit left no instance. The call can run on this
    // thread, as there is no server that would need the event loop.
    QCOMPARE(forwardRequest(location().socketPath, {}, patient.answer), ForwardResult::noInstance);
}

void SingleInstanceTest::socketIsForThisUserOnly()
{
    const Claim first = claimNow(location(), {}, patient);
    QCOMPARE(first.outcome, ClaimOutcome::primary);

    struct stat status {};
    QCOMPARE(::stat(location().socketPath.toLocal8Bit().constData(), &status), 0);
    QVERIFY(S_ISSOCK(status.st_mode));
    // The mask keeps the six bits of group and others: 0700 leaves 0 and passes, 0755 leaves 055
    // and fails.
    QCOMPARE(status.st_mode & (S_IRWXG | S_IRWXO), mode_t{0});
    QCOMPARE(status.st_uid, ::geteuid());
}

void SingleInstanceTest::staleSocketIsTakenOver()
{
    QVERIFY(leaveStaleSocket(location().socketPath));
    QVERIFY(QFileInfo::exists(location().socketPath));

    const Claim taken = claimNow(location(), {}, patient);
    QCOMPARE(taken.outcome, ClaimOutcome::primary);
    // And it answers in the dead one's place.
    QCOMPARE(forwardFromAnotherThread(location().socketPath, {}), ForwardResult::acknowledged);
}

void SingleInstanceTest::closedInstanceLeavesNoSocket()
{
    Claim first = claimNow(location(), {}, patient);
    QCOMPARE(first.outcome, ClaimOutcome::primary);
    // Destroying the server alone ends the instance: the socket file goes and, although `first`
    // itself still exists, the next claim gets the place.
    first.server.reset();

    QVERIFY(!QFileInfo::exists(location().socketPath));
    QCOMPARE(claimNow(location(), {}, patient).outcome, ClaimOutcome::primary);
}

void SingleInstanceTest::silentInstanceFailsTheStartAndKeepsItsSocket()
{
    const SilentListener hung(location().socketPath);
    QVERIFY(hung.isListening());

    // No time to wait: the listener never answers anyway.
    const Claim claimed = claimNow(location(), {}, {patient.lock, 0ms, patient.read});

    // The connection succeeds but the time for an answer is zero, so the start can neither forward
    // its request nor treat the place as free.
    QCOMPARE(claimed.outcome, ClaimOutcome::failed);
    QVERIFY(!claimed.server);
    // A lock held by another start also ends in failed, so the reason is checked to tell the two
    // apart.
    QVERIFY(claimed.reason.contains(QStringLiteral("did not answer")));
    // A socket that accepts connections belongs to a living process and must not be removed as a
    // stale one is.
    QVERIFY(QFileInfo::exists(location().socketPath));
}

void SingleInstanceTest::startDecidingElsewhereFailsThisStart()
{
    // Stands for another start in the middle of its decision: a second QLockFile object conflicts
    // with this one even within one process.
    QLockFile otherStart(location().lockPath);
    QVERIFY(otherStart.tryLock(0));

    const Claim claimed = claimNow(location(), {}, {0ms, patient.answer, patient.read});
    QCOMPARE(claimed.outcome, ClaimOutcome::failed);
    // No socket may appear without the lock, or two starts could both come to listen.
    QVERIFY(!QFileInfo::exists(location().socketPath));

    otherStart.unlock();
    QCOMPARE(claimNow(location(), {}, patient).outcome, ClaimOutcome::primary);
}

void SingleInstanceTest::vacantStartHoldsThePlaceUntilItListensOrGivesUp()
{
    // A start that finds no display after all gives up its place.
    QCOMPARE(claim(location(), {}, patient).outcome, ClaimOutcome::vacant);

    // This can be vacant only because the temporary claim above was destroyed at the end of its
    // statement and let go of the lock.
    Claim first = claim(location(), {}, patient);
    QCOMPARE(first.outcome, ClaimOutcome::vacant);
    QVERIFY(!QFileInfo::exists(location().socketPath));
    // While the first connects to its display, another start neither listens nor finds an
    // instance: it waits for the lock, and here it has no time to.
    const Claim meanwhile = claim(location(), {}, {0ms, patient.answer, patient.read});
    QCOMPARE(meanwhile.outcome, ClaimOutcome::failed);

    // The place passes from the vacancy to the listening server, which is why `first` is not
    // const.
    const Claim occupied = occupy(std::move(first.vacancy));
    QCOMPARE(occupied.outcome, ClaimOutcome::primary);
    QCOMPARE(forwardFromAnotherThread(location().socketPath, {}), ForwardResult::acknowledged);
}

void SingleInstanceTest::nothingListeningIsNoInstance()
{
    QCOMPARE(forwardRequest(location().socketPath, {}, patient.answer), ForwardResult::noInstance);
    QVERIFY(leaveStaleSocket(location().socketPath));
    // Now the file exists but refuses the connection. Both cases must count as no instance, or a
    // killed process would block later starts.
    QCOMPARE(forwardRequest(location().socketPath, {}, patient.answer), ForwardResult::noInstance);
}

void SingleInstanceTest::badClientIsDroppedAndLogged_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<std::chrono::milliseconds>("readTimeout");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("malformed") << QByteArray("STOP\n") << false << patient.read
                               << "SingleInstance|error|Ignored a malformed request to the "
                                  "running Vellumora.";
    QTest::newRow("oversized") << QByteArray(4 * maximumRequestSize, 'S') << false << patient.read
                               << "SingleInstance|error|Ignored a request to the running "
                                  "Vellumora longer than 1024 bytes.";
    // Three of the five bytes of a SHOW line, then an orderly disconnect: the end of the stream
    // must not turn a partial request into a command.
    QTest::newRow("leaves half-way")
        << QByteArray("SHO") << true << patient.read
        << "SingleInstance|error|A client of the running Vellumora left before finishing its "
           "request.";
    // A time-out that has passed as soon as the client is served.
    QTest::newRow("silent") << QByteArray() << false << 0ms
                            << "SingleInstance|error|Dropped a client of the running Vellumora "
                               "that sent no complete request in time.";
}

void SingleInstanceTest::badClientIsDroppedAndLogged()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, leaves);
    QFETCH(std::chrono::milliseconds, readTimeout);
    QFETCH(QString, logLine);
    const test::LogCapture log;
    const Claim first = claimNow(location(), {}, {patient.lock, patient.answer, readTimeout});
    QCOMPARE(first.outcome, ClaimOutcome::primary);
    int shown = 0;
    first.server->setOnRequest([&](const Request&) { ++shown; });

    // A bare socket, to send bytes that are no valid request. It can share the thread with the
    // server: connecting needs only the listening socket, and the waits below process events for
    // both ends.
    QLocalSocket client;
    client.connectToServer(location().socketPath);
    QVERIFY(client.waitForConnected(waitMilliseconds));
    client.write(sent);
    if (leaves) {
        // Data still waiting is written before the connection closes, so the partial request is
        // not lost on the way.
        client.disconnectFromServer();
    }
    QVERIFY(QTest::qWaitFor([&] { return log.lines().contains(logLine); }, waitMilliseconds));
    // The other clients do not disconnect by themselves, so for them this state shows that the
    // server has closed the connection.
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; },
                            waitMilliseconds));
    QCOMPARE(client.readAll(), QByteArray());
    QCOMPARE(shown, 0);

    // The instance goes on serving the next start.
    if (readTimeout > 0ms) {
        // Left out for the silent row, whose zero time-out could drop a good request as well.
        QCOMPARE(forwardFromAnotherThread(location().socketPath, {}), ForwardResult::acknowledged);
        QCOMPARE(shown, 1);
    }
}

void SingleInstanceTest::peerIsThisUser()
{
    int ends[2] = {-1, -1};
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    const std::optional<uid_t> peer = peerUserId(ends[0]);
    ::close(ends[0]);
    ::close(ends[1]);
    QCOMPARE(peer, std::optional<uid_t>(::geteuid()));

    int pipeEnds[2] = {-1, -1};
    QCOMPARE(::pipe(pipeEnds), 0);
    // A pipe has no peer credentials. The result must be empty then, not some default number that
    // could be taken for a user.
    const std::optional<uid_t> noPeer = peerUserId(pipeEnds[0]);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    QVERIFY(!noPeer);
}

// A core application supplies the event loop for servers and sockets without needing a display.
QTEST_GUILESS_MAIN(SingleInstanceTest)

#include "tst_SingleInstance.moc"
