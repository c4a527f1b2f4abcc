/*
 * Drives the settings window through its widgets and checks what reaches the settings store, the
 * status texts and the window itself. A click changes the store, which saves the value and reports
 * a new shortcut to a callback; a change made in the store, the status model or the history has to
 * appear in the widgets. Most tests hold the view in a window directly, while the tests of
 * creating, reopening and sizing go through the controller. Saved values are read only after
 * sync(), so that pending writes are included.
 */
#include "hotkey/PlatformKeyNames.h"
#include "shortcut/HotKeyStatus.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/support/LookupResults.h"
#include "tests/ui/SettingsFixture.h"
#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/HotKeyRecordButton.h"
#include "ui/settings/HotKeyRecorderView.h"
#include "ui/settings/HotKeyStatusView.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/SettingsWindowController.h"
#include "ui/settings/ToggleCommandView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <linux/input-event-codes.h>
#include <memory>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};

// The settings view in its window, as the controller builds it, over a store of the test's own.
struct WindowFixture {
    // The window takes over the view, so the fixture has to look it up again among the window's
    // children. The reference is good for as long as the window lives.
    WindowFixture()
        : window(std::make_unique<SettingsView>(store.settings, status, ApplicationInfo{}))
        , view(*window.findChild<SettingsView*>())
    {
        // Collects each reported binding, so a test can tell a change that was reported from one
        // that was only stored.
        store.settings.setOnHotKeyChange(
            [this](const HotKeyBinding& binding) { reported.push_back(binding); });
        // Shown at once, because isVisible() is false for any widget in a hidden window, and the
        // closing tests need a window that is open.
        window.show();
    }

    // Can be const and still return a changeable recorder, since the view is held by reference.
    // This lets a const fixture use it too.
    [[nodiscard]] HotKeyRecorderView& recorder() const { return view.recorder(); }

    // Store and status come before the window, whose view is built on them and must be destroyed
    // first. The view reference comes after the window because it is taken from it.
    test::TemporarySettings store;
    HotKeyStatusModel status;
    SettingsWindow window;
    SettingsView& view;
    QList<HotKeyBinding> reported;
};

// The settings view with the user's history beside the store.
struct HistoryFixture {
    HistoryFixture()
        : window(
              std::make_unique<SettingsView>(store.settings, status, ApplicationInfo{}, &history))
        , view(*window.findChild<SettingsView*>())
    {
        window.show();
    }

    test::TemporarySettings store;
    HotKeyStatusModel status;
    // Declared before the window, since the view receives its address during construction.
    test::FakeWordHistory history;
    SettingsWindow window;
    SettingsView& view;
};

// A controller over a store and a status of the test's own.
struct ControllerFixture {
    test::TemporarySettings store;
    HotKeyStatusModel status;
    // Declared last, so that the controller goes before the store and the status it refers to.
    SettingsWindowController controller{store.settings, status};
};

} // namespace

Q_DECLARE_METATYPE(vellumora::HotKeyBinding)

// The settings window: created once and brought back, its keys, its content and the reset to
// the default shortcut.
class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstShowCreatesTheCentredWindow();
    void laterShowsBringBackTheSameWindow();
    void windowKeepsItsMinimumSize();
    void keysThatClose_data();
    void keysThatClose();
    void escapeThatEndsARecordingAlsoCloses();
    void showsTheShortcutSection();
    void resetWithTheDefaultStoredChangesNothing();
    void resetStoresAndReportsTheDefault();
    void resetLeavesARecordingGoingOn();
    void statusLineFollowsTheRegistration();
    void offersTheCommandWhereTheDesktopGivesNoShortcut();
    void selectionCheckBoxFollowsAndStoresTheSetting();
    void historyCheckBoxFollowsAndStoresTheSetting();
    void clearHistoryKeepsTheStarredWords();
    void unavailableHistoryIsSaidAndCannotBeChanged();
    void historyNoticeShowsBelowTheSwitch();

private:
    // The application keeps only a pointer to it, so it has to outlive the single tests.
    PlatformKeyNameTranslator m_keyNames;
};

void SettingsWindowTest::initTestCase()
{
    // Done before any window is built, as the tests compare key names such as "Ctrl-Shift-K"
    // literally.
    QVERIFY(QCoreApplication::installTranslator(&m_keyNames));
}

void SettingsWindowTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_keyNames);
}

void SettingsWindowTest::firstShowCreatesTheCentredWindow()
{
    ControllerFixture fixture;
    SettingsWindowController& controller = fixture.controller;
    // Constructing the controller creates no window; the first show() does.
    QVERIFY(controller.window() == nullptr);

    controller.show();

    const SettingsWindow* const window = controller.window();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), "Vellumora Settings");
    QCOMPARE(window->size(), QSize(520, 660));
    // The centre is compared with that of the available area, which leaves out panels and docks.
    // QRect::center() works in whole pixels, so a distance of 2 in all, for instance one pixel
    // each way, is accepted.
    const QPoint offCentre = window->geometry().center() -
                             QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2, "the window is not centred");
    // Activation comes from the window system after show() has returned, so it has to be waited
    // for.
    QVERIFY(QTest::qWaitForWindowActive(window->windowHandle()));
}

void SettingsWindowTest::laterShowsBringBackTheSameWindow()
{
    ControllerFixture fixture;
    SettingsWindowController& controller = fixture.controller;
    controller.show();
    SettingsWindow* const first = controller.window();
    // Moves the window off its first place, so that centring it again on the second show() would
    // be noticed.
    const QPoint movedTo = first->pos() + QPoint(-40, 30);
    first->move(movedTo);
    HotKeyRecorderView* const recorder = first->findChild<HotKeyRecorderView*>();
    // Starts a recording, as a piece of state that a rebuilt view would have lost.
    recorder->button().click();
    first->close();
    QVERIFY(!first->isVisible());

    controller.show();

    // The same pointer proves that close() only hid the window. Position, recorder and the
    // recording in progress have to come back with it.
    QCOMPARE(controller.window(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->pos(), movedTo);
    QCOMPARE(first->findChild<HotKeyRecorderView*>(), recorder);
    QCOMPARE(recorder->state().kind, RecorderState::Kind::recording);
}

void SettingsWindowTest::windowKeepsItsMinimumSize()
{
    ControllerFixture fixture;
    SettingsWindowController& controller = fixture.controller;
    controller.show();
    SettingsWindow* const window = controller.window();

    // Smaller than the minimum in both directions. The window opens at 520 by 660, so only its
    // width can really shrink, to 480; the height is already at its minimum.
    window->resize(300, 200);

    QCOMPARE(window->minimumSize(), QSize(480, 660));
    QCOMPARE(window->size(), QSize(480, 660));
}

void SettingsWindowTest::keysThatClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The kernel's code for the physical key, sent along with Qt's key because a real key press
    // carries both.
    QTest::addColumn<unsigned int>("evdevCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");

    // The text is the control character that Ctrl turns W into. The next row sends a plain "W"
    // with the same key, so the window must not decide by the text.
    QTest::newRow("Ctrl+W") << int{Qt::Key_W} << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << unsigned{KEY_W} << "\x17" << true;
    QTest::newRow("Ctrl+W with Caps Lock")
        << int{Qt::Key_W} << Qt::KeyboardModifiers(Qt::ControlModifier) << unsigned{KEY_W} << "W"
        << true;
    QTest::newRow("Escape") << int{Qt::Key_Escape} << Qt::KeyboardModifiers() << unsigned{KEY_ESC}
                            << "\x1b" << true;
    // Ctrl has to be the only modifier: with Shift, Alt or Super added, the combination is left
    // alone.
    QTest::newRow("Ctrl+Shift+W") << int{Qt::Key_W} << (Qt::ControlModifier | Qt::ShiftModifier)
                                  << unsigned{KEY_W} << "\x17" << false;
    QTest::newRow("Ctrl+Alt+W") << int{Qt::Key_W} << (Qt::ControlModifier | Qt::AltModifier)
                                << unsigned{KEY_W} << "\x17" << false;
    QTest::newRow("Ctrl+Super+W") << int{Qt::Key_W} << (Qt::ControlModifier | Qt::MetaModifier)
                                  << unsigned{KEY_W} << "\x17" << false;
    QTest::newRow("W alone") << int{Qt::Key_W} << Qt::KeyboardModifiers() << unsigned{KEY_W} << "w"
                             << false;
    QTest::newRow("Ctrl+Q") << int{Qt::Key_Q} << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << unsigned{KEY_Q} << "\x11" << false;
}

void SettingsWindowTest::keysThatClose()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(unsigned int, evdevCode);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    // A new window for each row, as a row that closes its window would leave nothing open for the
    // next.
    WindowFixture fixture;

    // Where the keyboard focus is: on the recorder's button.
    const bool taken =
        test::sendKeyPress(fixture.recorder().button(), key, modifiers, evdevCode, text);

    // The key is sent to the button, not to the window, so a closing key has to get past the
    // button and the recorder first.
    QCOMPARE(!fixture.window.isVisible(), closes);
    // What the window does not close with goes on, unhandled.
    QCOMPARE(taken, closes);
}

void SettingsWindowTest::escapeThatEndsARecordingAlsoCloses()
{
    WindowFixture fixture;
    fixture.recorder().button().click();

    // A single press has to do both: end the recording and close the window. A recorder that kept
    // Escape to itself would leave the window open.
    test::sendKeyPress(fixture.recorder().button(), Qt::Key_Escape, Qt::NoModifier, KEY_ESC);

    QCOMPARE(fixture.recorder().state().kind, RecorderState::Kind::idle);
    QVERIFY(!fixture.window.isVisible());
    // Monitoring has to end with the recording, or the hidden window would go on listening for
    // keys.
    QVERIFY(!fixture.recorder().isMonitoring());
}

void SettingsWindowTest::showsTheShortcutSection()
{
    const WindowFixture fixture;
    QStringList texts;
    // Gathers the texts of all labels, so the checks do not depend on where a label stands.
    // contains() then compares whole texts, not parts of them.
    for (const QLabel* const label : fixture.view.findChildren<QLabel*>()) {
        texts.push_back(label->text());
    }

    QVERIFY(texts.contains("Lookup shortcut"));
    QVERIFY(texts.contains("Press this keyboard combination in any application to summon the "
                           "lookup panel. Click the field to change it; click again or press "
                           "Escape to cancel."));
    QVERIFY(texts.contains("About"));
    QCOMPARE(fixture.view.resetButton().text(), "Reset to Default (Alt-Space)");
    QCOMPARE(fixture.recorder().button().text(), "Alt-Space");
}

void SettingsWindowTest::resetWithTheDefaultStoredChangesNothing()
{
    WindowFixture fixture;
    // Connected before the click, so that even a change signal for an equal value would be
    // counted.
    const QSignalSpy changes(&fixture.store.settings, &AppSettings::hotKeyBindingChanged);

    fixture.view.resetButton().click();

    QCOMPARE(changes.count(), 0);
    QVERIFY(fixture.reported.isEmpty());
    fixture.store.file.sync();
    // Nothing is written for a default that was never changed: the key stays absent from the file
    // instead of appearing with the default's value.
    QVERIFY(!fixture.store.file.contains(QStringLiteral("hotKeyCode")));
}

void SettingsWindowTest::resetStoresAndReportsTheDefault()
{
    WindowFixture fixture;
    fixture.store.settings.setHotKeyBinding(controlShiftK);
    // Drops what the preparation reported, so the single entry expected below has to come from the
    // reset.
    fixture.reported.clear();
    QCOMPARE(fixture.recorder().button().text(), "Ctrl-Shift-K");

    fixture.view.resetButton().click();

    QCOMPARE(fixture.store.settings.hotKeyBinding(), HotKeyBinding::defaultBinding);
    QCOMPARE(fixture.reported, QList<HotKeyBinding>{HotKeyBinding::defaultBinding});
    fixture.store.file.sync();
    // Unlike a reset with the default already in place, this one writes the default out, replacing
    // the values of the other shortcut.
    QCOMPARE(fixture.store.file.value(QStringLiteral("hotKeyCode")).toInt(), 49);
    QCOMPARE(fixture.store.file.value(QStringLiteral("hotKeyModifiers")).toInt(), 2048);
    // The button was not touched; it follows the store.
    QCOMPARE(fixture.recorder().button().text(), "Alt-Space");
}

void SettingsWindowTest::resetLeavesARecordingGoingOn()
{
    WindowFixture fixture;
    fixture.store.settings.setHotKeyBinding(controlShiftK);
    // The recording starts before the reset, which then changes the stored shortcut beneath it.
    fixture.recorder().button().click();

    fixture.view.resetButton().click();

    QCOMPARE(fixture.store.settings.hotKeyBinding(), HotKeyBinding::defaultBinding);
    // The new binding is stored, and the recorder still waits for keys as before.
    QCOMPARE(fixture.recorder().state().kind, RecorderState::Kind::recording);
    QVERIFY(fixture.recorder().isMonitoring());
}

void SettingsWindowTest::statusLineFollowsTheRegistration()
{
    WindowFixture fixture;
    const HotKeyStatusView& line = fixture.view.statusView();
    // isVisibleTo() tells whether the line would show in its window, whatever the state of the
    // window itself. Without a status there is nothing to say, so it is hidden.
    QVERIFY(!line.isVisibleTo(&fixture.window));

    fixture.status.setStatus(
        {HotKeyBinding::defaultBinding, HotKeyStatus::Refusal::registrationFailed, {}});
    QVERIFY(line.isVisibleTo(&fixture.window));
    QVERIFY(line.showsProblem());
    QCOMPARE(line.text(), "Alt-Space is in use by another application. Vellumora has no "
                          "shortcut; open it from the application menu.");

    // A later success has to replace the text and also take back the mark of a problem.
    fixture.status.setStatus({controlShiftK, {}, controlShiftK});
    QVERIFY(!line.showsProblem());
    QCOMPARE(line.text(), "Ctrl-Shift-K is active.");
}

void SettingsWindowTest::offersTheCommandWhereTheDesktopGivesNoShortcut()
{
    WindowFixture fixture;
    const ToggleCommandView& command = fixture.view.toggleCommandView();
    QVERIFY(!command.isVisibleTo(&fixture.window));
    // No shortcut is in force here either, but the cause is another application. The command is
    // offered only when the desktop gives no shortcuts at all.
    fixture.status.setStatus({controlShiftK, HotKeyStatus::Refusal::registrationFailed, {}});
    QVERIFY(!command.isVisibleTo(&fixture.window));

    fixture.status.setStatus({controlShiftK, HotKeyStatus::Refusal::shortcutsUnavailable, {}});
    QVERIFY(command.isVisibleTo(&fixture.window));
    QVERIFY(fixture.view.statusView().showsProblem());
    QCOMPARE(command.command().text(), QStringLiteral("vellumora --toggle"));
    // Emptied first, so that the text found afterwards must come from the copy button.
    QApplication::clipboard()->clear();
    QTest::mouseClick(&command.copyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vellumora --toggle"));

    // Once the desktop has bound the shortcut, the command disappears and the line names the
    // desktop's keys instead of Ctrl-Shift-K.
    fixture.status.setStatus({controlShiftK, {}, controlShiftK, QStringLiteral("Ctrl+F12")});
    QVERIFY(!command.isVisibleTo(&fixture.window));
    QCOMPARE(fixture.view.statusView().text(), "The desktop bound the shortcut to Ctrl+F12.");
}

void SettingsWindowTest::selectionCheckBoxFollowsAndStoresTheSetting()
{
    WindowFixture fixture;
    QCheckBox& checkBox = fixture.view.selectionCheckBox();
    QCOMPARE(checkBox.text(), "Look up selected text when the panel opens");
    // Nothing has been stored yet, so this shows the default: on.
    QVERIFY(checkBox.isChecked());

    checkBox.click();
    QVERIFY(!fixture.store.settings.looksUpSelection());
    fixture.store.file.sync();
    QCOMPARE(fixture.store.file.value(QStringLiteral("lookUpSelection")).toBool(), false);

    // The other direction: a change made in the store has to tick the box without a click.
    fixture.store.settings.setLooksUpSelection(true);
    QVERIFY(checkBox.isChecked());
}

void SettingsWindowTest::historyCheckBoxFollowsAndStoresTheSetting()
{
    HistoryFixture fixture;
    QCheckBox& checkBox = fixture.view.historyCheckBox();
    QCOMPARE(checkBox.text(), "Keep a history of lookups");
    QVERIFY(checkBox.isVisible());
    QVERIFY(checkBox.isChecked());
    // The status label stays hidden until there is a problem or a notice to show.
    QVERIFY(!fixture.view.historyStatus().isVisible());

    // Turns the setting off through the box; the store and the saved file are then checked
    // separately, since a value could change in memory and never be saved.
    checkBox.click();
    QVERIFY(!fixture.store.settings.keepsHistory());
    fixture.store.file.sync();
    QCOMPARE(fixture.store.file.value(QStringLiteral("keepHistory")).toBool(), false);

    fixture.store.settings.setKeepsHistory(true);
    QVERIFY(checkBox.isChecked());
}

void SettingsWindowTest::clearHistoryKeepsTheStarredWords()
{
    HistoryFixture fixture;
    // Haus is starred and Baum is not, so clearing has to leave exactly one of the two.
    fixture.history.setEntries({test::entryFor(test::germanResult("Haus", {"house"}), 2, true),
                                test::entryFor(test::germanResult("Baum", {"tree"}), 1)});
    QPushButton& button = fixture.view.clearHistoryButton();
    QCOMPARE(button.text(), "Clear History");

    button.click();

    // One click has to clear once; a button connected twice would count 2.
    QCOMPARE(fixture.history.clearCount(), 1);
    QCOMPARE(fixture.history.knownEntries().size(), 1);
    // Entries are looked up by language and word together, as in "de/Haus".
    QVERIFY(fixture.history.isStarred(QStringLiteral("de/Haus")));
}

void SettingsWindowTest::unavailableHistoryIsSaidAndCannotBeChanged()
{
    HistoryFixture fixture;

    // Set after the window is shown, so the view has to react to the change and not just read the
    // state when it is built.
    fixture.history.setUnavailableReason(QStringLiteral("The folder cannot be written."));

    QVERIFY(fixture.view.historyStatus().isVisible());
    QCOMPARE(fixture.view.historyStatus().text(),
             "History unavailable: The folder cannot be written.");
    // Both controls are disabled, not hidden: the user still sees them, with the reason in the
    // status text.
    QVERIFY(!fixture.view.historyCheckBox().isEnabled());
    QVERIFY(!fixture.view.clearHistoryButton().isEnabled());

    // Available again, as after the folder was made writable.
    fixture.history.setUnavailableReason(std::nullopt);
    QVERIFY(!fixture.view.historyStatus().isVisible());
    QVERIFY(fixture.view.historyCheckBox().isEnabled());
}

void SettingsWindowTest::historyNoticeShowsBelowTheSwitch()
{
    HistoryFixture fixture;

    // A notice appears word for word, without the "History unavailable: " that is put before a
    // reason.
    fixture.view.showHistoryNotice(QStringLiteral("The history was damaged; a new one began."));

    QVERIFY(fixture.view.historyStatus().isVisible());
    QCOMPARE(fixture.view.historyStatus().text(), "The history was damaged; a new one began.");
    // Without a history there is nothing to keep or clear.
    WindowFixture without;
    // This fixture shows its window too, so the controls can only be invisible because the view
    // was given no history.
    QVERIFY(!without.view.historyCheckBox().isVisible());
    QVERIFY(!without.view.clearHistoryButton().isVisible());
}

QTEST_MAIN(SettingsWindowTest)

#include "tst_SettingsWindow.moc"
