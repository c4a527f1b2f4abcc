/*
 * Drives the built application from outside on a private X server and checks its shortcut,
 * lookups, clipboard, stored settings and shutdown. main starts the server, sets DISPLAY and finds
 * out whether the tests can run; init turns a reason against it into a skip. A typical test
 * launches the process, shows the panel, sends keys, then polls the window's height or the
 * clipboard for the effect. Expected translations come from asking the dictionary store directly.
 * waitForPanel stores the window id on which the height and focus checks depend, so it has to run
 * before them.
 */
#include "core/DictionaryStore.h"
#include "core/TranslationText.h"
#include "tests/e2e/ApplicationProcess.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/e2e/ShortcutHolder.h"
#include "tests/support/WaitForLookup.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;
using namespace vellumora::test;

namespace {

const QString applicationPath = QStringLiteral(VELLUMORA_APPLICATION_PATH);
const QString dictionaryPath = QStringLiteral(VELLUMORA_DICTIONARY_PATH);
// The panel's height with only its search row: no query, no results.
constexpr int emptyPanelHeight = 56;

// The refusal of Alt-Space by the X server when another client holds it.
const QString altSpaceHeld =
    QStringLiteral("Alt-Space is already grabbed by another X client (BadAccess).");

// Has to match the application's log text character for character. The reason is filled in last,
// so a percent sign in it cannot be taken for one of the other placeholders.
QString fallbackLine(unsigned int keyCode, unsigned int modifiers, const QString& why)
{
    return logLine(QStringLiteral("AppDelegate"), QStringLiteral("error"),
                   QStringLiteral("Hotkey (keyCode %1, modifiers %2) failed to register: %3 "
                                  "Falling back to the default (Alt-Space).")
                       .arg(keyCode)
                       .arg(modifiers)
                       .arg(why));
}

// Matches only when the default failed because another client holds Alt-Space, not for other
// causes.
QString defaultAlsoFailedLine()
{
    return logLine(QStringLiteral("AppDelegate"), QStringLiteral("error"),
                   QStringLiteral("The default hotkey also failed to register: ") + altSpaceHeld +
                       QStringLiteral(" The panel can no longer be summoned by keyboard."));
}

// Success means that xdotool sent the keys, not that the application has acted on them, so callers
// wait for an effect afterwards.
bool press(const QString& keys)
{
    return desktop::xdotool({QStringLiteral("key"), keys});
}

// All at once, so that the pause before a lookup sees only the whole word.
bool type(const QString& text)
{
    return desktop::xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), text});
}

} // namespace

// The application's executable on an X server of the test's own, driven and watched only from
// outside: keys from xdotool, the clipboard through xclip, the panel's window through xwininfo,
// the log on standard error.
class ApplicationDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit ApplicationDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void init();
    void cleanup();
    void shortcutTogglesThePanel();
    void returnCopiesTheSelectedTranslation_data();
    void returnCopiesTheSelectedTranslation();
    void escapeHidesAndTheNextShowingStartsEmpty();
    void copiedLookupIsRecalledAfterARestart();
    void bindingWithoutModifiersFallsBackToAltSpace();
    void altSpaceHeldElsewhereLeavesTheApplicationRunning();
    void unusableDictionaryStillLaunches_data();
    void unusableDictionaryStillLaunches();
    void terminationWithThePanelShownIsClean_data();
    void terminationWithThePanelShownIsClean();
    void selectionIsLookedUpWhenThePanelOpens_data();
    void selectionIsLookedUpWhenThePanelOpens();
    void lookupOptionLooksUpInTheRunningInstance();

private:
    // Starts `program` and waits for its launch message.
    std::unique_ptr<ApplicationProcess> launch(const QString& program = applicationPath);
    // Waits until the panel's window is (or is no longer) on screen; its state then.
    std::optional<desktop::WindowState> waitForPanel(ApplicationProcess& application,
                                                     bool isViewable);
    // Shows the panel with Alt-Space and waits until it has the keyboard focus.
    std::optional<desktop::WindowState> showPanel(ApplicationProcess& application);
    // Waits until the shown panel's height differs from `height`, as when results arrive.
    std::optional<int> waitForPanelHeightOtherThan(int height);
    // Checks that the shown panel took no selection: once the panel would have taken one, a
    // word typed after whatever the field holds is looked up on its own.
    void expectEmptyField();
    static void skipWithoutDictionary();
    // Where the dictionary store lists the result for `query` that Return is to copy from, and
    // that result's first translation as Return copies it, without its annotations: the first
    // result titled `headword`, or the second result when `headword` is empty.
    struct ResultToCopy {
        // Counted from 0, which makes it the number of Down presses that lead from the first
        // result to this one.
        qsizetype index = 0;
        QString translation;
    };
    static std::optional<ResultToCopy> resultToCopy(const QString& query, const QString& headword);
    // Ends the application with `signal` and expects a clean exit.
    static void terminateCleanly(ApplicationProcess& application, int signal = SIGTERM);

    // Empty when the tests can run.
    QString m_skipReason;
    // New for each test, so settings and history do not leak into the next one, while two launches
    // within a test share them.
    std::unique_ptr<QTemporaryDir> m_configHome;
    // The X window id of the panel, kept from its first sighting so that later polls can ask for
    // the window directly; empty until then.
    QString m_panelWindow;
};

void ApplicationDesktopTest::init()
{
    if (!m_skipReason.isEmpty()) {
        // Leaves init at once, and Qt Test then does not run the test function.
        QSKIP(qPrintable(m_skipReason));
    }
    m_configHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_configHome->isValid());
    m_panelWindow.clear();
}

void ApplicationDesktopTest::cleanup()
{
    m_configHome.reset();
    // No test's selection is taken by the next test's panel.
    if (m_skipReason.isEmpty()) {
        // A skipped run may have no xclip or no server to talk to, hence the condition. The
        // selection is replaced by an empty text.
        QVERIFY(desktop::setPrimarySelection(QString()));
    }
}

std::unique_ptr<ApplicationProcess> ApplicationDesktopTest::launch(const QString& program)
{
    auto application = std::make_unique<ApplicationProcess>(
        program, QString::fromLocal8Bit(qgetenv("DISPLAY")), m_configHome->path());
    // Keys sent before the launch message could come too early for the shortcut, so the wait is
    // part of launching. On failure the log is printed, since the caller only sees a null pointer.
    if (!application->start() || !application->waitForLine(launchedLine())) {
        qWarning().noquote() << application->standardError();
        return nullptr;
    }
    return application;
}

// Finds the window by its title, then polls it by id. An empty result means that the time ran out.
std::optional<desktop::WindowState>
ApplicationDesktopTest::waitForPanel(ApplicationProcess& application, bool isViewable)
{
    std::optional<desktop::WindowState> state;
    const bool reached = QTest::qWaitFor(
        [&] {
            if (m_panelWindow.isEmpty()) {
                m_panelWindow =
                    desktop::windowOf(application.pid(), desktop::panelTitle).value_or(QString());
            }
            if (m_panelWindow.isEmpty()) {
                // Not created before its first showing.
                return !isViewable;
            }
            state = desktop::windowState(m_panelWindow);
            // A window that xwininfo cannot report on satisfies neither wait: being gone does not
            // count as being hidden.
            return state && state->isViewable == isViewable;
        },
        eventTimeoutMilliseconds);
    if (!reached) {
        return std::nullopt;
    }
    // The state is still empty when the wait was for a hidden panel and no window existed yet; the
    // default then says not viewable, height 0.
    return state.value_or(desktop::WindowState{});
}

std::optional<desktop::WindowState>
ApplicationDesktopTest::showPanel(ApplicationProcess& application)
{
    // The shortcut toggles, so the panel has to be hidden before this call, or the press would
    // hide it.
    if (!press(QStringLiteral("alt+space"))) {
        return std::nullopt;
    }
    const std::optional<desktop::WindowState> state = waitForPanel(application, true);
    if (!state) {
        return std::nullopt;
    }
    // Typing goes to the window with the focus, which the panel takes once it is mapped.
    if (!QTest::qWaitFor([&] { return desktop::focusedWindow() == m_panelWindow; },
                         eventTimeoutMilliseconds)) {
        return std::nullopt;
    }
    // Measured when the window was first seen on screen, before the wait for the focus, so the
    // height may have changed since.
    return state;
}

// Ends at the first different height, at once if it differs already. It tells that something was
// added or removed, not what.
std::optional<int> ApplicationDesktopTest::waitForPanelHeightOtherThan(int height)
{
    std::optional<int> current;
    const bool changed = QTest::qWaitFor(
        [&] {
            const std::optional<desktop::WindowState> state = desktop::windowState(m_panelWindow);
            // Reset on each poll, so a window that has gone is not mistaken for a change of
            // height.
            current = state ? std::optional(state->height) : std::nullopt;
            return current && *current != height;
        },
        eventTimeoutMilliseconds);
    return changed ? current : std::nullopt;
}

void ApplicationDesktopTest::skipWithoutDictionary()
{
    if (!QFileInfo::exists(dictionaryPath)) {
        QSKIP("the default dictionary has not been built");
    }
}

std::optional<ApplicationDesktopTest::ResultToCopy>
ApplicationDesktopTest::resultToCopy(const QString& query, const QString& headword)
{
    // A store of the test's own on the default dictionary file, so the expected order of results
    // does not come from the panel.
    DictionaryStore store(50, 10, dictionaryPath);
    const std::optional<LookupReply> reply = waitForLookup(store, query);
    if (!reply) {
        return std::nullopt;
    }
    const QList<LookupResult>& results = reply->results;
    for (qsizetype index = 0; index < results.size(); ++index) {
        // With the query "Mueller" and the headword "Müller", results with other titles are passed
        // over until one matches exactly. With an empty headword only index 1 qualifies.
        const bool isWanted =
            headword.isEmpty() ? index == 1 : results.at(index).headword == headword;
        // A result without translations offers nothing to copy, so the search goes on past it.
        if (isWanted && !results.at(index).translations.isEmpty()) {
            // Annotations are removed here because the clipboard is later compared with this text
            // exactly.
            return ResultToCopy{index,
                                plainTranslation(results.at(index).translations.constFirst())};
        }
    }
    return std::nullopt;
}

// A failed check in here leaves only this helper. Callers with more to do after it ask
// currentTestFailed first.
void ApplicationDesktopTest::terminateCleanly(ApplicationProcess& application, int signal)
{
    application.sendSignal(signal);
    QVERIFY(application.waitForExit());
    // A process that the signal itself had killed would not count as a normal exit: the
    // application has to catch the signal and quit on its own.
    QCOMPARE(application.exitStatus(), QProcess::NormalExit);
    if (application.exitCode() != 0) {
        // Printed before the comparison, which leaves the function when it fails.
        qWarning().noquote() << application.standardError();
    }
    QCOMPARE(application.exitCode(), 0);
}

void ApplicationDesktopTest::shortcutTogglesThePanel()
{
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    // launch has already read the log up to the launch message, so an earlier registration failure
    // would be in it.
    QVERIFY(!application->standardError().contains(QStringLiteral("failed to register")));

    const std::optional<desktop::WindowState> shown = showPanel(*application);
    QVERIFY(shown);
    QCOMPARE(shown->height, 56);

    // The second press hides the panel again.
    QVERIFY(press(QStringLiteral("alt+space")));
    QVERIFY(waitForPanel(*application, false));

    // And again: the shortcut stays registered after a toggle.
    QVERIFY(showPanel(*application));
    terminateCleanly(*application);
}

void ApplicationDesktopTest::returnCopiesTheSelectedTranslation_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("headword");

    QTest::newRow("first result") << "Haus"
                                  << "Haus";
    // The empty headword selects index 1, so the test presses Down once before Return.
    QTest::newRow("second result, after Down") << "Haus"
                                               << "";
    // The query spells ü as "ue", but the result has to carry the headword with its umlaut.
    QTest::newRow("Mueller finds Müller") << "Mueller" << QStringLiteral("Müller");
    QTest::newRow("schoen finds schön further down") << "schoen" << QStringLiteral("schön");
}

void ApplicationDesktopTest::returnCopiesTheSelectedTranslation()
{
    QFETCH(QString, query);
    QFETCH(QString, headword);
    skipWithoutDictionary();
    // Worked out before the launch, so a dictionary without the entry fails with its own message
    // and not as a time-out in the panel.
    const std::optional<ResultToCopy> wanted = resultToCopy(query, headword);
    QVERIFY2(wanted, "the dictionary lacks the result to copy");

    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    const std::optional<desktop::WindowState> shown = showPanel(*application);
    QVERIFY(shown);
    QVERIFY(type(query));
    // The panel grows when results arrive. Down or Return sent earlier would find no list to act
    // on.
    QVERIFY(waitForPanelHeightOtherThan(shown->height));
    // The first result needs no press; index 2 would need two.
    for (qsizetype step = 0; step < wanted->index; ++step) {
        QVERIFY(press(QStringLiteral("Down")));
    }
    QVERIFY(press(QStringLiteral("Return")));

    // The copy happens some time after the key press, in another process, so the clipboard is
    // polled.
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == wanted->translation; },
                            eventTimeoutMilliseconds));
    // Copying leaves the panel where it is.
    QVERIFY(application->isRunning());
    QVERIFY(desktop::windowState(m_panelWindow).value_or(desktop::WindowState{}).isViewable);
    terminateCleanly(*application);
}

void ApplicationDesktopTest::escapeHidesAndTheNextShowingStartsEmpty()
{
    skipWithoutDictionary();
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    const std::optional<desktop::WindowState> shown = showPanel(*application);
    QVERIFY(shown);
    QVERIFY(type(QStringLiteral("Haus")));
    // Makes sure there are results to clear, otherwise the check after Escape would prove nothing.
    QVERIFY(waitForPanelHeightOtherThan(shown->height));

    QVERIFY(press(QStringLiteral("Escape")));
    QVERIFY(waitForPanel(*application, false));

    const std::optional<desktop::WindowState> shownAgain = showPanel(*application);
    QVERIFY(shownAgain);
    // Only the search row: no query, no results.
    QCOMPARE(shownAgain->height, shown->height);
    // The search field is empty too: a word typed now is looked up on its own.
    const std::optional<ResultToCopy> first = resultToCopy(QStringLiteral("Haus"), "Haus");
    QVERIFY(first);
    // Return is pressed below without Down, so the wanted entry has to be the first result.
    QCOMPARE(first->index, 0);
    // Had the earlier word been kept, the field would now hold "HausHaus".
    QVERIFY(type(QStringLiteral("Haus")));
    QVERIFY(waitForPanelHeightOtherThan(shown->height));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == first->translation; },
                            eventTimeoutMilliseconds));
    terminateCleanly(*application);
}

void ApplicationDesktopTest::copiedLookupIsRecalledAfterARestart()
{
    skipWithoutDictionary();
    const std::optional<ResultToCopy> wanted = resultToCopy(QStringLiteral("Haus"), "Haus");
    QVERIFY2(wanted, "the dictionary lacks the result to copy");
    {
        // The block ends the first process object before the second run is created. Both runs use
        // the same configuration folder, which is how the history reaches the second one.
        const std::unique_ptr<ApplicationProcess> application = launch();
        QVERIFY(application);
        const std::optional<desktop::WindowState> shown = showPanel(*application);
        QVERIFY(shown);
        QVERIFY(type(QStringLiteral("Haus")));
        QVERIFY(waitForPanelHeightOtherThan(shown->height));
        // Return copies the translation, and this copied lookup is the one the second run is
        // expected to recall.
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == wanted->translation; },
                                eventTimeoutMilliseconds));
        terminateCleanly(*application);
    }
    // The copy went with the process that served it.
    QVERIFY(desktop::clipboardText() != wanted->translation);

    // The next run lists it under Down in the empty panel, and Return looks it up again.
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    const std::optional<desktop::WindowState> shown = showPanel(*application);
    QVERIFY(shown);
    QVERIFY(press(QStringLiteral("Down")));
    // The height of the recent list is kept as the starting point for the next wait.
    const std::optional<int> recent = waitForPanelHeightOtherThan(shown->height);
    QVERIFY(recent);
    QVERIFY(press(QStringLiteral("Return")));
    // Compared with the list's height, not with that of the empty panel: the list already differs
    // from the latter, so that wait would end before the results are there.
    QVERIFY(waitForPanelHeightOtherThan(*recent));
    // The first Return ran the recalled lookup; this one copies its first result.
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == wanted->translation; },
                            eventTimeoutMilliseconds));
    terminateCleanly(*application);
}

void ApplicationDesktopTest::bindingWithoutModifiersFallsBackToAltSpace()
{
    const QString settingsPath = m_configHome->filePath(QStringLiteral("vellumora/vellumora.conf"));
    {
        // The block matters: the settings object writes the file when it is destroyed, which has
        // to happen before the application starts and reads it.
        QSettings stored(settingsPath, QSettings::IniFormat);
        stored.setValue(QStringLiteral("hotKeyCode"), 49);
        // Zero stands for no modifier, which is what makes the application refuse this binding.
        stored.setValue(QStringLiteral("hotKeyModifiers"), 0);
    }

    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    QVERIFY(application->standardError().contains(fallbackLine(
        49, 0,
        QStringLiteral("Hotkey binding must include at least one modifier key (Super, Alt, Ctrl, "
                       "or Shift) together with a regular key. Bare function keys and "
                       "modifier-only combinations are not valid hotkeys."))));
    // The fallback itself has to succeed; showing the panel with Alt-Space below confirms it.
    QVERIFY(!application->standardError().contains(defaultAlsoFailedLine()));
    QVERIFY(showPanel(*application));
    terminateCleanly(*application);
    if (QTest::currentTestFailed()) {
        return;
    }

    // Read after the process has ended, so whatever it saved on quitting is included. The refused
    // binding has to be there still: falling back does not overwrite the user's setting.
    const QSettings stored(settingsPath, QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("hotKeyCode")).toInt(), 49);
    QCOMPARE(stored.value(QStringLiteral("hotKeyModifiers")).toInt(), 0);
}

void ApplicationDesktopTest::altSpaceHeldElsewhereLeavesTheApplicationRunning()
{
    ShortcutHolder other;
    QVERIFY(other.isConnected());
    // Taken before the launch, since the server grants the key to the first client that asks. The
    // holder is declared before the application and keeps the grab for its whole run.
    QVERIFY(other.grabAltSpace());

    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    const QString& log = application->standardError();
    // Nothing is stored in this test's new folder, so the binding tried first is Alt-Space as
    // well. The same refusal is therefore expected twice, for the binding and for the fallback.
    QVERIFY(log.contains(fallbackLine(49, 2048, altSpaceHeld)));
    // Presence is checked before order: indexOf gives -1 for a missing line, which would pass the
    // comparison below.
    QVERIFY(log.contains(defaultAlsoFailedLine()));
    // The messages come before the launch message, and the application outlives them.
    QVERIFY(log.indexOf(defaultAlsoFailedLine()) < log.indexOf(launchedLine()));
    QVERIFY(application->isRunning());
    terminateCleanly(*application);
}

void ApplicationDesktopTest::unusableDictionaryStillLaunches_data()
{
    // An empty optional means no file at all, which differs from a file without content.
    QTest::addColumn<std::optional<QByteArray>>("dictionaryContent");

    QTest::newRow("missing") << std::optional<QByteArray>();
    // 200 lines of 39 bytes make 7800 bytes, far more than the 100-byte header of an SQLite file,
    // so it is the content that makes the file unusable and not its length.
    QTest::newRow("corrupt") << std::optional<QByteArray>(
        QByteArray("This is no SQLite database, only text.\n").repeated(200));
}

void ApplicationDesktopTest::unusableDictionaryStillLaunches()
{
    QFETCH(std::optional<QByteArray>, dictionaryContent);
    // A copy of the application beside resources of the test's own.
    const QTemporaryDir installation;
    QVERIFY(installation.isValid());
    const QDir root(installation.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("resources")));
    const QString program = root.filePath(QStringLiteral("bin/vellumora"));
    // QFile::copy carries the permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(applicationPath, program));
    if (dictionaryContent) {
        // The file object ends with this block, which writes out and closes the file before the
        // application is launched.
        QFile dictionary(root.filePath(QStringLiteral("resources/Dictionary.sqlite3")));
        QVERIFY(dictionary.open(QIODevice::WriteOnly));
        QCOMPARE(dictionary.write(*dictionaryContent), dictionaryContent->size());
    }

    const std::unique_ptr<ApplicationProcess> application = launch(program);
    QVERIFY(application);
    const std::optional<desktop::WindowState> shown = showPanel(*application);
    QVERIFY(shown);
    QVERIFY(type(QStringLiteral("Haus")));
    // The unavailable message takes room below the search row.
    QVERIFY(waitForPanelHeightOtherThan(shown->height));
    QVERIFY(application->isRunning());
    terminateCleanly(*application);
}

void ApplicationDesktopTest::terminationWithThePanelShownIsClean_data()
{
    QTest::addColumn<int>("terminationSignal");
    QTest::addColumn<QString>("logLine");

    // The expected text begins at the category, because the test looks for it anywhere in the log
    // and not as a whole line.
    QTest::newRow("SIGTERM") << int{SIGTERM}
                             << "[TerminationSignals] info: Vellumora is quitting: it received "
                                "SIGTERM.";
    QTest::newRow("SIGINT") << int{SIGINT}
                            << "[TerminationSignals] info: Vellumora is quitting: it received "
                               "SIGINT (an interrupt, as from Ctrl+C).";
}

void ApplicationDesktopTest::terminationWithThePanelShownIsClean()
{
    QFETCH(int, terminationSignal);
    // Within this function the name means the fetched text and hides the function logLine.
    QFETCH(QString, logLine);
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    QVERIFY(showPanel(*application));

    terminateCleanly(*application, terminationSignal);
    if (QTest::currentTestFailed()) {
        return;
    }
    // waitForExit has read the rest of standard error, so a message written while quitting is
    // already included.
    QVERIFY2(application->standardError().contains(logLine),
             qPrintable(application->standardError()));

    // With the process gone another client can take Alt-Space, which shows that no grab was left
    // behind on the server.
    ShortcutHolder other;
    QVERIFY(other.isConnected());
    QVERIFY(other.grabAltSpace());
}

void ApplicationDesktopTest::expectEmptyField()
{
    const std::optional<ResultToCopy> haus = resultToCopy(QStringLiteral("Haus"), "Haus");
    QVERIFY(haus);
    QCOMPARE(haus->index, 0);
    // Past the short time in which the panel takes a selection; no clock outside the
    // application tells when that has gone by.
    QTest::qWait(500);
    // Moves behind existing text and drops its marking. Without it the typed word could replace a
    // selected "Hund" and hide the mistake; with it the field would read "HundHaus".
    QVERIFY(press(QStringLiteral("End")));
    QVERIFY(type(QStringLiteral("Haus")));
    // The panel is expected at its empty height here, so results that came from a selection would
    // end this wait early; the clipboard check then decides.
    QVERIFY(waitForPanelHeightOtherThan(emptyPanelHeight));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == haus->translation; },
                            eventTimeoutMilliseconds));
}

void ApplicationDesktopTest::selectionIsLookedUpWhenThePanelOpens_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("isOn");
    QTest::addColumn<bool>("isTaken");

    // The blank and the line break around the word do not count against it: it is looked up as
    // "Hund".
    QTest::newRow("word") << QStringLiteral(" Hund\n") << true << true;
    // A line break between words rules the selection out, unlike the one at the end of the row
    // above.
    QTest::newRow("two lines") << QStringLiteral("Hund\nKatze") << true << false;
    // This is a single line, so its length is the reason for refusing it.
    QTest::newRow("500 characters") << QString(500, QLatin1Char('a')) << true << false;
    // A selection that would be taken is ignored once the setting is off.
    QTest::newRow("setting off") << QStringLiteral("Hund") << false << false;
}

void ApplicationDesktopTest::selectionIsLookedUpWhenThePanelOpens()
{
    QFETCH(QString, selection);
    QFETCH(bool, isOn);
    QFETCH(bool, isTaken);
    skipWithoutDictionary();
    const std::optional<ResultToCopy> hund = resultToCopy(QStringLiteral("Hund"), "Hund");
    QVERIFY(hund);
    QCOMPARE(hund->index, 0);
    if (!isOn) {
        // The temporary object writes the file at the end of the statement, before the launch
        // below reads it.
        QSettings(m_configHome->filePath(QStringLiteral("vellumora/vellumora.conf")),
                  QSettings::IniFormat)
            .setValue(QStringLiteral("lookUpSelection"), false);
    }
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);
    // Set before the panel opens, since opening is the moment when the selection is looked at.
    QVERIFY(desktop::setPrimarySelection(selection));

    QVERIFY(showPanel(*application));
    if (isTaken) {
        // The results may have come before the panel was first measured.
        QVERIFY(waitForPanelHeightOtherThan(emptyPanelHeight));
        QVERIFY(press(QStringLiteral("Return")));
        QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == hund->translation; },
                                eventTimeoutMilliseconds));
        // The word stays selected in the field: typing replaces it. Return copies from Hund's
        // results until those of the typed word have come.
        const std::optional<ResultToCopy> haus = resultToCopy(QStringLiteral("Haus"), "Haus");
        QVERIFY(haus);
        // The Return presses below come without Down, so this has to be the first result.
        QCOMPARE(haus->index, 0);
        QVERIFY(type(QStringLiteral("Haus")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return press(QStringLiteral("Return")) &&
                       desktop::clipboardText() == haus->translation;
            },
            eventTimeoutMilliseconds));
        // Summoned again without a new selection, the panel starts empty.
        QVERIFY(press(QStringLiteral("Escape")));
        QVERIFY(waitForPanel(*application, false));
        QVERIFY(showPanel(*application));
    }
    // Serves both cases: a refused selection must have left the field empty, and a taken one must
    // not come back at the second showing.
    expectEmptyField();
    terminateCleanly(*application);
}

void ApplicationDesktopTest::lookupOptionLooksUpInTheRunningInstance()
{
    skipWithoutDictionary();
    const std::optional<ResultToCopy> hund = resultToCopy(QStringLiteral("Hund"), "Hund");
    QVERIFY(hund);
    QCOMPARE(hund->index, 0);
    const std::unique_ptr<ApplicationProcess> application = launch();
    QVERIFY(application);

    // Uses the same display and configuration folder as the running instance. It is started
    // directly, because launch would wait for a launch message that this test does not expect from
    // it.
    ApplicationProcess lookup(applicationPath, QString::fromLocal8Bit(qgetenv("DISPLAY")),
                              m_configHome->path());
    QVERIFY(lookup.start({QStringLiteral("--lookup"), QStringLiteral("Hund")}));
    // The second process has to end by itself, with no signal sent, which shows that it did not
    // stay as another instance.
    QVERIFY(lookup.waitForExit());
    QCOMPARE(lookup.exitCode(), 0);
    // The window is searched under the first process's id, so a panel opened by the second one
    // would not count.
    QVERIFY(waitForPanel(*application, true));
    // showPanel cannot be used here: its Alt-Space would hide the panel that the lookup has just
    // opened.
    QVERIFY(QTest::qWaitFor([&] { return desktop::focusedWindow() == m_panelWindow; },
                            eventTimeoutMilliseconds));
    // Compared with the fixed empty height, because the results may be there before the test has
    // measured the panel.
    QVERIFY(waitForPanelHeightOtherThan(emptyPanelHeight));
    QVERIFY(press(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == hund->translation; },
                            eventTimeoutMilliseconds));
    terminateCleanly(*application);
}

int main(int argc, char** argv)
{
    // Started before the application object and stopped after it.
    const test::XvfbServer server;
    QString skipReason;
    // The first obstacle found gives the reason: a missing tool, then the server, then a system
    // log that would swallow the messages.
    if (const QStringList missing = desktop::missingTools(); !missing.isEmpty()) {
        skipReason = missing.join(QStringLiteral(", ")) + QStringLiteral(" not installed");
    } else if (!server.isRunning()) {
        skipReason = server.failure();
    } else if (QFileInfo(QStringLiteral("/dev/log")).exists()) {
        // The application then logs to the system log, where the test cannot read it.
        skipReason =
            QStringLiteral("a system log is reachable, so the log is not on standard error");
    } else {
        // Set only when the tests are going to run. The tools inherit it, ShortcutHolder opens it
        // as the default display, and the tests pass it on to the application.
        qputenv("DISPLAY", server.display().toLocal8Bit());
    }
    // Needed for the event loop on which the waits run. The test shows no window itself, so no GUI
    // application object is required.
    QCoreApplication application(argc, argv);
    ApplicationDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ApplicationDesktop.moc"
