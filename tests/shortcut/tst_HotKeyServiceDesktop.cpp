#include "hotkey/HotKeyError.h"
#include "hotkey/KeyTable.h"
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11HotKeyPlatform.h"
#include "shortcut/HotKeyService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;

namespace {

// Bounds a failure (a hung xdotool, a press that never comes), not the test's timing.
constexpr int arrivalTimeoutMilliseconds = 10000;
// How long the test keeps reading X events for a press that must not come. The presses that
// count have been sent and handled by the server before it starts.
constexpr int quietMilliseconds = 500;

constexpr HotKeyBinding altSpace = HotKeyBinding::defaultBinding;
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};

// Runs one of the X command-line tools to its end; true when it succeeded.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(arrivalTimeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Sends key presses the way a user makes them, through the X server. True once xdotool has
// sent them all.
bool xdotool(const QStringList& arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

// Changes the server's keyboard map as a user's xmodmap does: each of `expressions` is one of
// its lines ("clear mod2", "add mod3 = Num_Lock"). True once the server has them all.
bool xmodmap(const QStringList& expressions)
{
    QStringList arguments;
    for (const QString& expression : expressions) {
        arguments << QStringLiteral("-e") << expression;
    }
    return runTool(QStringLiteral("xmodmap"), arguments);
}

struct DisplayCloser {
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// Another X client, which takes key combinations for itself; closing it releases them.
class OtherClient {
public:
    OtherClient()
        : m_display(XOpenDisplay(nullptr))
    {
    }

    // Grabs `binding` with exactly the X modifiers `xModifiers`; the X error code or 0.
    int grab(const HotKeyBinding& binding, unsigned int xModifiers)
    {
        x11::ErrorTrap trap(m_display.get());
        XGrabKey(m_display.get(), static_cast<int>(*xkbKeyCode(binding.keyCode)), xModifiers,
                 DefaultRootWindow(m_display.get()), False, GrabModeAsync, GrabModeAsync);
        return trap.sync();
    }

    // The lock modifiers in force on the server's keyboard.
    unsigned int lockedModifiers()
    {
        XkbStateRec state{};
        XkbGetState(m_display.get(), XkbUseCoreKbd, &state);
        return state.locked_mods;
    }

private:
    DisplayConnection m_display;
};

int errorsSeenByPreviousHandler = 0;

int countError(Display* /*display*/, XErrorEvent* /*event*/)
{
    ++errorsSeenByPreviousHandler;
    return 0;
}

// A request the server refuses with BadValue: key code 1 lies below every server's range.
void sendRefusedRequest(Display* display)
{
    XGrabKey(display, 1, ShiftMask, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
}

} // namespace

// The shortcut registered on a real X server of the test's own and pressed with xdotool.
class HotKeyServiceDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit HotKeyServiceDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pressRunsTheCallbackOnce_data();
    void pressRunsTheCallbackOnce();
    void pressCarriesItsServerTime();
    void secondBindingReplacesTheFirst();
    void combinationHeldByAnotherClientIsRefused();
    void partlyRefusedGrabIsUndone();
    void noPressArrivesAfterUnregister();
    void heldKeysGiveOnePress();
    void pressAfterTheKeyboardMapChangedRunsTheCallbackOnce_data();
    void pressAfterTheKeyboardMapChangedRunsTheCallbackOnce();
    void errorTrapCatchesOnlyWhileItLives();

private:
    // Runs the event loop until the counter reaches `count`; false if it does not in time.
    static bool waitForCount(const int& counter, int count)
    {
        return QTest::qWaitFor([&] { return counter >= count; }, arrivalTimeoutMilliseconds);
    }
    // Keeps reading X events for a while; false if the counter moves past `count` meanwhile.
    static bool staysAt(const int& counter, int count)
    {
        return !QTest::qWaitFor([&] { return counter > count; }, quietMilliseconds);
    }

    QString m_skipReason;
    // The X server resets itself whenever its last client leaves, refusing the connections made
    // meanwhile and forgetting the lock keys' state. This client stays for the whole run, so
    // that the platforms of the tests come and go freely.
    DisplayConnection m_keepAlive;
    QStringList m_lockKeys;
    // What puts the keyboard map back as the server had it, for the next test.
    QStringList m_restoreMap;
    std::unique_ptr<X11HotKeyPlatform> m_platform;
    std::unique_ptr<HotKeyService> m_service;
    int m_firstCalls = 0;
    int m_secondCalls = 0;
};

void HotKeyServiceDesktopTest::initTestCase()
{
    if (m_skipReason.isEmpty()) {
        m_keepAlive.reset(XOpenDisplay(nullptr));
        QVERIFY(m_keepAlive != nullptr);
    }
}

void HotKeyServiceDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        QSKIP(qPrintable(m_skipReason));
    }
    m_platform = std::make_unique<X11HotKeyPlatform>();
    QVERIFY(m_platform->isConnected());
    m_service = std::make_unique<HotKeyService>(*m_platform);
    m_firstCalls = 0;
    m_secondCalls = 0;
}

void HotKeyServiceDesktopTest::cleanup()
{
    m_service.reset();
    m_platform.reset();
    // Each lock key pressed again, so that the next test starts with the locks off.
    for (const QString& key : std::exchange(m_lockKeys, {})) {
        QVERIFY(xdotool({QStringLiteral("key"), key}));
    }
    if (const QStringList restore = std::exchange(m_restoreMap, {}); !restore.isEmpty()) {
        QVERIFY(xmodmap(restore));
    }
}

void HotKeyServiceDesktopTest::pressRunsTheCallbackOnce_data()
{
    QTest::addColumn<QStringList>("lockKeys");
    QTest::addColumn<unsigned int>("lockedModifiers");

    QTest::newRow("no lock") << QStringList() << 0u;
    QTest::newRow("Caps Lock") << QStringList{"Caps_Lock"} << unsigned{LockMask};
    QTest::newRow("Num Lock") << QStringList{"Num_Lock"} << unsigned{Mod2Mask};
    QTest::newRow("Caps Lock and Num Lock")
        << QStringList{"Caps_Lock", "Num_Lock"} << unsigned{LockMask | Mod2Mask};
}

void HotKeyServiceDesktopTest::pressRunsTheCallbackOnce()
{
    QFETCH(QStringList, lockKeys);
    QFETCH(unsigned int, lockedModifiers);
    for (const QString& key : lockKeys) {
        QVERIFY(xdotool({QStringLiteral("key"), key}));
        m_lockKeys.append(key);
    }
    QCOMPARE(OtherClient().lockedModifiers(), lockedModifiers);
    m_service->registerBinding(altSpace, [this](const ActivationContext&) { ++m_firstCalls; });

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));

    QVERIFY(waitForCount(m_firstCalls, 1));
    QVERIFY(staysAt(m_firstCalls, 1));
}

void HotKeyServiceDesktopTest::pressCarriesItsServerTime()
{
    std::optional<ActivationContext> told;
    m_service->registerBinding(altSpace, [this, &told](const ActivationContext& activation) {
        told = activation;
        ++m_firstCalls;
    });

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));

    QVERIFY(waitForCount(m_firstCalls, 1));
    QCOMPARE(told->source, ActivationContext::Source::shortcut);
    // Server time counts from the machine's start, so no real press happens at 0.
    QVERIFY(told->x11UserTime.value_or(0) != 0);
    QVERIFY(told->activationToken.isEmpty());
}

void HotKeyServiceDesktopTest::secondBindingReplacesTheFirst()
{
    m_service->registerBinding(altSpace, [this](const ActivationContext&) { ++m_firstCalls; });
    m_service->registerBinding(controlShiftK,
                               [this](const ActivationContext&) { ++m_secondCalls; });

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QVERIFY(waitForCount(m_secondCalls, 1));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    QVERIFY(staysAt(m_firstCalls, 0));
    QCOMPARE(m_secondCalls, 1);
    // The server no longer holds Alt-Space for us.
    QCOMPARE(OtherClient().grab(altSpace, Mod1Mask), 0);
}

void HotKeyServiceDesktopTest::combinationHeldByAnotherClientIsRefused()
{
    OtherClient other;
    QCOMPARE(other.grab(altSpace, Mod1Mask), 0);
    m_service->registerBinding(controlShiftK, [this](const ActivationContext&) { ++m_firstCalls; });

    std::optional<HotKeyError> refusal;
    m_service->registerBinding(
        altSpace, [this](const ActivationContext&) { ++m_secondCalls; },
        [&refusal](const std::optional<HotKeyError>& reported) { refusal = reported; });

    QVERIFY(refusal);
    QCOMPARE(refusal->kind(), HotKeyError::Kind::registrationFailed);
    QCOMPARE(refusal->status(), BadAccess);
    QCOMPARE(refusal->description(),
             QStringLiteral("Alt-Space is already grabbed by another X client (BadAccess)."));

    QVERIFY(!m_service->isRegistered());
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+k")}));
    QVERIFY(staysAt(m_firstCalls, 0));
    QCOMPARE(m_secondCalls, 0);
}

void HotKeyServiceDesktopTest::partlyRefusedGrabIsUndone()
{
    // Only the Num Lock variant is taken; the plain and Caps Lock ones are granted to us first.
    OtherClient other;
    QCOMPARE(other.grab(altSpace, Mod1Mask | Mod2Mask), 0);

    bool refused = false;
    m_service->registerBinding(
        altSpace, [](const ActivationContext&) {},
        [&refused](const std::optional<HotKeyError>& refusal) { refused = refusal.has_value(); });
    QVERIFY(refused);

    OtherClient third;
    QCOMPARE(third.grab(altSpace, Mod1Mask), 0);
    QCOMPARE(third.grab(altSpace, Mod1Mask | LockMask), 0);
}

void HotKeyServiceDesktopTest::noPressArrivesAfterUnregister()
{
    m_service->registerBinding(altSpace, [this](const ActivationContext&) { ++m_firstCalls; });

    m_service->unregister();
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));

    QVERIFY(staysAt(m_firstCalls, 0));
    QCOMPARE(OtherClient().grab(altSpace, Mod1Mask), 0);
}

void HotKeyServiceDesktopTest::heldKeysGiveOnePress()
{
    m_service->registerBinding(altSpace, [this](const ActivationContext&) { ++m_firstCalls; });

    // The server repeats a held key many times a second; xdotool holds them for one.
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt+space"),
                     QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("keyup"),
                     QStringLiteral("space"), QStringLiteral("alt")}));

    QVERIFY(waitForCount(m_firstCalls, 1));
    QVERIFY(staysAt(m_firstCalls, 1));
}

void HotKeyServiceDesktopTest::pressAfterTheKeyboardMapChangedRunsTheCallbackOnce_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("restore");
    QTest::addColumn<QStringList>("lockKeys");
    QTest::addColumn<unsigned int>("lockedModifiers");

    const QStringList moveNumLock{"clear mod2", "add mod3 = Num_Lock"};
    const QStringList restoreNumLock{"clear mod3", "add mod2 = Num_Lock"};
    QTest::newRow("Num Lock moved, off") << moveNumLock << restoreNumLock << QStringList() << 0u;
    QTest::newRow("Num Lock moved, on")
        << moveNumLock << restoreNumLock << QStringList{"Num_Lock"} << unsigned{Mod3Mask};
    const QStringList moveAlt{"clear mod1", "add mod3 = Alt_L Alt_R Meta_L"};
    const QStringList restoreAlt{"clear mod3", "add mod1 = Alt_L Alt_R Meta_L"};
    QTest::newRow("Alt moved") << moveAlt << restoreAlt << QStringList() << 0u;
    QTest::newRow("Alt moved, Num Lock on")
        << moveAlt << restoreAlt << QStringList{"Num_Lock"} << unsigned{Mod2Mask};
}

void HotKeyServiceDesktopTest::pressAfterTheKeyboardMapChangedRunsTheCallbackOnce()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, restore);
    QFETCH(QStringList, lockKeys);
    QFETCH(unsigned int, lockedModifiers);
    m_service->registerBinding(altSpace, [this](const ActivationContext&) { ++m_firstCalls; });
    const test::LogCapture log;

    QVERIFY(xmodmap(change));
    m_restoreMap = restore;
    // The map is read on the connection's next turn, before any press this test sends.
    const QString grabbedAgain = QStringLiteral("X11HotKeyPlatform|info|The keyboard map changed; "
                                                "the shortcut on X key code 65 was grabbed "
                                                "again.");
    QVERIFY(QTest::qWaitFor([&] { return log.lines().contains(grabbedAgain); },
                            arrivalTimeoutMilliseconds));
    for (const QString& key : lockKeys) {
        QVERIFY(xdotool({QStringLiteral("key"), key}));
        m_lockKeys.append(key);
    }
    QCOMPARE(OtherClient().lockedModifiers(), lockedModifiers);

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    QVERIFY(waitForCount(m_firstCalls, 1));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    QVERIFY(waitForCount(m_firstCalls, 2));
    QVERIFY(staysAt(m_firstCalls, 2));
}

void HotKeyServiceDesktopTest::errorTrapCatchesOnlyWhileItLives()
{
    const DisplayConnection display(XOpenDisplay(nullptr));
    QVERIFY(display != nullptr);
    errorsSeenByPreviousHandler = 0;
    const XErrorHandler original = XSetErrorHandler(&countError);

    int trapped = 0;
    {
        x11::ErrorTrap trap(display.get());
        sendRefusedRequest(display.get());
        trapped = trap.sync();
    }
    const int seenWhileTrapped = errorsSeenByPreviousHandler;
    sendRefusedRequest(display.get());
    XSync(display.get(), False);
    XSetErrorHandler(original);

    QCOMPARE(trapped, BadValue);
    QCOMPARE(seenWhileTrapped, 0);
    QCOMPARE(errorsSeenByPreviousHandler, 1);
}

int main(int argc, char** argv)
{
    // Started before the application and stopped after it.
    const test::XvfbServer server;
    const QString skipReason =
        test::prepareDesktopSession(server, {QStringLiteral("xdotool"), QStringLiteral("xmodmap")});
    QCoreApplication application(argc, argv);
    HotKeyServiceDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HotKeyServiceDesktop.moc"
