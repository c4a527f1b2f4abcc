/*
 * Drives the shortcut recorder with synthetic clicks and key presses and checks how it moves
 * between idle, recording and error. Each test builds its own fixture: temporary settings holding
 * a known binding, a window that collects the presses the recorder lets through, and a counter for
 * change notices. A click starts or cancels recording; a press is then stored, refused, swallowed
 * or handed on, and the tests read the outcome from state, title, settings and collected presses.
 * The key-name translator is installed once for the whole run, because titles are compared as
 * text.
 */
#include "hotkey/PlatformKeyNames.h"
#include "tests/ui/SettingsFixture.h"
#include "ui/settings/HotKeyRecordButton.h"
#include "ui/settings/HotKeyRecorderView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <linux/input-event-codes.h>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

// What the store holds when a test starts: not the default, so that recording the default is
// a change too.
constexpr HotKeyBinding initialBinding{12, controlKey | optionKey};

// Shown on the button while recording. The tests compare it literally, so a change of wording in
// the view has to be made here too.
const QString recordingTitle = QStringLiteral("Type a shortcut…");
const QString refusal =
    QStringLiteral("Add at least one modifier key (Super, Alt, Ctrl, or Shift).");
// For a key that has no place in a binding. It differs from the text above because a modifier may
// already be held, so asking for one would not help.
const QString unknownKeyRefusal = QStringLiteral(
    "This key cannot be part of a shortcut. Choose another key, together with at least one "
    "modifier key.");

// A window that notes the key presses that get past the recorder inside it.
class KeyCatcher final : public QWidget {
public:
    // Key values in order of arrival. An empty list after a press shows that the recorder consumed
    // it.
    QList<int> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        presses.push_back(event->key());
        // Accepting ends the event's way up the parents, so a press is noted once.
        event->accept();
    }
};

// The order of the members matters. The recorder is built from the store and the window, so both
// are declared before it. The window owns the recorder and is destroyed before the store, so the
// settings outlive the view that uses them.
struct RecorderFixture {
    RecorderFixture()
        : recorder(new HotKeyRecorderView(store.settings, &window))
    {
        // Stored before the listener is set, so that listenerCalls starts at 0 and counts just
        // what the test causes.
        store.settings.setHotKeyBinding(initialBinding);
        // The listener keeps the fixture's address, so a fixture must stay where it was built.
        store.settings.setOnHotKeyChange([this](const HotKeyBinding&) { ++listenerCalls; });
        window.show();
    }

    // Works on a const fixture because the recorder is reached through a pointer. The click is
    // delivered synchronously, so the new state can be checked on the next line.
    void click() const { recorder->button().click(); }
    // Presses a key where the keyboard focus would be, on the recorder's button.
    void press(int key, Qt::KeyboardModifiers modifiers, unsigned int evdevCode,
               const QString& text = {}) const
    {
        // The evdev code stands for the physical key and is given apart from the Qt key, so that a
        // test can make the two disagree.
        test::sendKeyPress(recorder->button(), key, modifiers, evdevCode, text);
    }
    [[nodiscard]] QString title() const { return recorder->button().text(); }
    [[nodiscard]] RecorderState::Kind kind() const { return recorder->state().kind; }
    [[nodiscard]] bool showsMessage() const
    {
        // Asks whether the label would show if the window did, so the answer does not depend on
        // the window being on screen.
        return recorder->messageLabel().isVisibleTo(&window);
    }
    [[nodiscard]] HotKeyBinding stored() const { return store.settings.hotKeyBinding(); }

    test::TemporarySettings store;
    KeyCatcher window;
    HotKeyRecorderView* recorder;
    int listenerCalls = 0;
};

} // namespace

// Lets a binding be a column of test data.
Q_DECLARE_METATYPE(vellumora::HotKeyBinding)

// The recorder's states and what each key press does to them, with presses made as the X
// platform makes them.
class HotKeyRecorderViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void idleShowsTheStoredShortcut();
    void clickStartsRecording();
    void combinationWithAModifierIsStored_data();
    void combinationWithAModifierIsStored();
    void pressWithoutAModifierIsRefused_data();
    void pressWithoutAModifierIsRefused();
    void modifierKeysAloneAreConsumed_data();
    void modifierKeysAloneAreConsumed();
    void escapeCancelsAndGoesOn();
    void secondClickCancels();
    void clickAfterARefusalRecordsAgain();
    void storedCombinationRecordedAgainChangesNothing();
    void leavingTheScreenWhileRecording();
    void followsChangesMadeElsewhere();
    void grabbedPressCountsOnlyWhileRecording();

private:
    PlatformKeyNameTranslator m_keyNames;
};

void HotKeyRecorderViewTest::initTestCase()
{
    // No language is set on the translator, and the expected titles are the English ones: key code
    // 12 with control and option reads Ctrl-Alt-Q.
    QVERIFY(QCoreApplication::installTranslator(&m_keyNames));
}

void HotKeyRecorderViewTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_keyNames);
}

void HotKeyRecorderViewTest::idleShowsTheStoredShortcut()
{
    const RecorderFixture fixture;

    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QCOMPARE(fixture.title(), "Ctrl-Alt-Q");
    QVERIFY(!fixture.showsMessage());
    QVERIFY(!fixture.recorder->isMonitoring());
    QVERIFY(!fixture.recorder->button().isRecording());

    // Keys pass by an idle recorder.
    fixture.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, KEY_K);
    // The button has no use for K and leaves the event unaccepted, so it climbs through the
    // recorder to the window.
    QCOMPARE(fixture.window.presses, QList<int>{Qt::Key_K});
    QCOMPARE(fixture.stored(), initialBinding);
}

void HotKeyRecorderViewTest::clickStartsRecording()
{
    const RecorderFixture fixture;

    fixture.click();

    QCOMPARE(fixture.kind(), RecorderState::Kind::recording);
    QCOMPARE(fixture.title(), recordingTitle);
    QVERIFY(fixture.recorder->isMonitoring());
    QVERIFY(fixture.recorder->button().isRecording());
}

void HotKeyRecorderViewTest::combinationWithAModifierIsStored_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<unsigned int>("evdevCode");
    QTest::addColumn<HotKeyBinding>("binding");
    QTest::addColumn<QString>("title");

    // Each value must have exactly the type of its column, which QTest checks at run time. Hence
    // the int braces around Qt keys and the KeyboardModifiers wrapper around a single flag, which
    // would otherwise stay a plain enum value.
    QTest::newRow("Alt and Space")
        << int{Qt::Key_Space} << Qt::KeyboardModifiers(Qt::AltModifier) << unsigned{KEY_SPACE}
        << HotKeyBinding{49, optionKey} << "Alt-Space";
    QTest::newRow("Ctrl, Shift and K")
        << int{Qt::Key_K} << (Qt::ControlModifier | Qt::ShiftModifier) << unsigned{KEY_K}
        << HotKeyBinding{40, controlKey | shiftKey} << "Ctrl-Shift-K";
    // The title puts Shift before Super although Super comes first in the row: modifiers are named
    // in the order Ctrl, Alt, Shift, Super.
    QTest::newRow("Super, Shift and K")
        << int{Qt::Key_K} << (Qt::MetaModifier | Qt::ShiftModifier) << unsigned{KEY_K}
        << HotKeyBinding{40, shiftKey | cmdKey} << "Shift-Super-K";
    QTest::newRow("all four and F1")
        << int{Qt::Key_F1}
        << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier)
        << unsigned{KEY_F1} << HotKeyBinding{122, modifierMask} << "Ctrl-Alt-Shift-Super-F1";
    // The key's position counts, not what the layout prints on it: Z on a German keyboard
    // sits where a US keyboard has Y.
    QTest::newRow("the position, not the layout's letter")
        << int{Qt::Key_Z} << Qt::KeyboardModifiers(Qt::ControlModifier) << unsigned{KEY_Y}
        << HotKeyBinding{16, controlKey} << "Ctrl-Y";
    // KEY_ENTER is the main Return key, key code 36. The stored modifiers must equal controlKey
    // alone, with no trace of the extra flag.
    QTest::newRow("the keypad flag is dropped")
        << int{Qt::Key_Return} << (Qt::ControlModifier | Qt::KeypadModifier) << unsigned{KEY_ENTER}
        << HotKeyBinding{36, controlKey} << "Ctrl-Return";
}

void HotKeyRecorderViewTest::combinationWithAModifierIsStored()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(unsigned int, evdevCode);
    QFETCH(HotKeyBinding, binding);
    QFETCH(QString, title);
    RecorderFixture fixture;
    fixture.click();

    fixture.press(key, modifiers, evdevCode);

    QCOMPARE(fixture.stored(), binding);
    // One recording gives one notice, although key code and modifiers are stored as two entries.
    QCOMPARE(fixture.listenerCalls, 1);
    // The two raw entries are read past the settings object, so a binding that was kept only in
    // memory would fail here.
    fixture.store.file.sync();
    QCOMPARE(fixture.store.file.value(QStringLiteral("hotKeyCode")).toUInt(), binding.keyCode);
    QCOMPARE(fixture.store.file.value(QStringLiteral("hotKeyModifiers")).toUInt(),
             binding.modifiers);
    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QCOMPARE(fixture.title(), title);
    // Once a shortcut is stored the recorder must stop watching the keyboard, or the next ordinary
    // key press would be taken as well.
    QVERIFY(!fixture.recorder->isMonitoring());
    QVERIFY(!fixture.recorder->button().isRecording());
    // The press that made the shortcut reaches nothing else.
    QVERIFY(fixture.window.presses.isEmpty());
}

void HotKeyRecorderViewTest::pressWithoutAModifierIsRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<unsigned int>("evdevCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("F5 alone") << int{Qt::Key_F5} << Qt::KeyboardModifiers() << unsigned{KEY_F5}
                              << QString() << refusal;
    // Caps Lock is no modifier: the press arrives as the bare letter, in upper case.
    QTest::newRow("a letter with Caps Lock")
        << int{Qt::Key_K} << Qt::KeyboardModifiers() << unsigned{KEY_K} << "K" << refusal;
    // The keypad flag does not count as a modifier. Space itself is a usable key, so the message
    // asks for a modifier rather than for another key.
    QTest::newRow("Space with the keypad flag only")
        << int{Qt::Key_Space} << Qt::KeyboardModifiers(Qt::KeypadModifier) << unsigned{KEY_SPACE}
        << " " << refusal;
    // Ctrl is held, so the modifier rule is met and the key itself is the reason for the refusal.
    QTest::newRow("Ctrl and a keypad key, which no shortcut can name")
        << int{Qt::Key_Plus} << (Qt::ControlModifier | Qt::KeypadModifier) << unsigned{KEY_KPPLUS}
        << "+" << unknownKeyRefusal;
}

void HotKeyRecorderViewTest::pressWithoutAModifierIsRefused()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(unsigned int, evdevCode);
    QFETCH(QString, text);
    QFETCH(QString, message);
    RecorderFixture fixture;
    fixture.click();

    // A refusal ends the recording and keeps the old binding, but the press is still consumed, so
    // the window sees nothing of it.
    fixture.press(key, modifiers, evdevCode, text);

    QCOMPARE(fixture.kind(), RecorderState::Kind::error);
    QCOMPARE(fixture.title(), "Invalid shortcut");
    QVERIFY(fixture.showsMessage());
    QCOMPARE(fixture.recorder->messageLabel().text(), message);
    // The state carries the same message that the label shows.
    QCOMPARE(fixture.recorder->state().message, message);
    QVERIFY(!fixture.recorder->isMonitoring());
    QCOMPARE(fixture.stored(), initialBinding);
    QCOMPARE(fixture.listenerCalls, 0);
    QVERIFY(fixture.window.presses.isEmpty());
}

void HotKeyRecorderViewTest::modifierKeysAloneAreConsumed_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<unsigned int>("evdevCode");

    QTest::newRow("Shift") << int{Qt::Key_Shift} << Qt::KeyboardModifiers(Qt::ShiftModifier)
                           << unsigned{KEY_LEFTSHIFT};
    QTest::newRow("Ctrl") << int{Qt::Key_Control} << Qt::KeyboardModifiers(Qt::ControlModifier)
                          << unsigned{KEY_LEFTCTRL};
    QTest::newRow("Alt") << int{Qt::Key_Alt} << Qt::KeyboardModifiers(Qt::AltModifier)
                         << unsigned{KEY_LEFTALT};
    // AltGr arrives with no modifier flag at all, so it has to be recognised by its key. Judged by
    // flags alone, it would be refused as a press without a modifier.
    QTest::newRow("AltGr") << int{Qt::Key_AltGr} << Qt::KeyboardModifiers()
                           << unsigned{KEY_RIGHTALT};
    QTest::newRow("Super") << int{Qt::Key_Super_L} << Qt::KeyboardModifiers(Qt::MetaModifier)
                           << unsigned{KEY_LEFTMETA};
    // Caps Lock sets no flag either, yet it must leave the recording running instead of ending it
    // with an error.
    QTest::newRow("Caps Lock") << int{Qt::Key_CapsLock} << Qt::KeyboardModifiers()
                               << unsigned{KEY_CAPSLOCK};
    QTest::newRow("Shift then Ctrl held")
        << int{Qt::Key_Control} << (Qt::ShiftModifier | Qt::ControlModifier)
        << unsigned{KEY_RIGHTCTRL};
}

void HotKeyRecorderViewTest::modifierKeysAloneAreConsumed()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(unsigned int, evdevCode);
    RecorderFixture fixture;
    fixture.click();

    fixture.press(key, modifiers, evdevCode);

    // Holding down Ctrl and Shift on the way to a combination sends these presses first, so they
    // may neither finish nor fail the recording.
    QCOMPARE(fixture.kind(), RecorderState::Kind::recording);
    QVERIFY(fixture.recorder->isMonitoring());
    QVERIFY(fixture.window.presses.isEmpty());
    QCOMPARE(fixture.stored(), initialBinding);

    // Recording goes on: the key that follows makes the shortcut.
    fixture.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, KEY_K);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(fixture.stored(), (HotKeyBinding{40, controlKey | shiftKey}));
}

void HotKeyRecorderViewTest::escapeCancelsAndGoesOn()
{
    RecorderFixture fixture;
    fixture.click();

    // Escape ends the recording without a modifier error, and unlike a refused press it travels
    // on, so the window around the recorder can still act on it.
    fixture.press(Qt::Key_Escape, Qt::NoModifier, KEY_ESC);

    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QVERIFY(!fixture.recorder->isMonitoring());
    QCOMPARE(fixture.title(), "Ctrl-Alt-Q");
    QCOMPARE(fixture.stored(), initialBinding);
    QCOMPARE(fixture.window.presses, QList<int>{Qt::Key_Escape});
}

void HotKeyRecorderViewTest::secondClickCancels()
{
    RecorderFixture fixture;
    fixture.click();

    // The same button cancels: a click during recording goes back to idle and to the stored
    // shortcut's title.
    fixture.click();

    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QVERIFY(!fixture.recorder->isMonitoring());
    QCOMPARE(fixture.title(), "Ctrl-Alt-Q");
    // A combination that would have been stored a moment ago now passes by.
    fixture.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, KEY_K);
    QCOMPARE(fixture.stored(), initialBinding);
    QCOMPARE(fixture.window.presses, QList<int>{Qt::Key_K});
}

void HotKeyRecorderViewTest::clickAfterARefusalRecordsAgain()
{
    RecorderFixture fixture;
    fixture.click();
    fixture.press(Qt::Key_F5, Qt::NoModifier, KEY_F5);
    QCOMPARE(fixture.kind(), RecorderState::Kind::error);

    // From the error state a click starts a fresh recording rather than returning to idle, and it
    // takes the old message away.
    fixture.click();

    QCOMPARE(fixture.kind(), RecorderState::Kind::recording);
    QCOMPARE(fixture.title(), recordingTitle);
    QVERIFY(!fixture.showsMessage());
    QVERIFY(fixture.recorder->isMonitoring());
    fixture.press(Qt::Key_F5, Qt::ControlModifier, KEY_F5);
    // F5 was refused alone and is accepted with Ctrl: key code 96 with controlKey.
    QCOMPARE(fixture.stored(), (HotKeyBinding{96, controlKey}));
    QCOMPARE(fixture.title(), "Ctrl-F5");
}

void HotKeyRecorderViewTest::storedCombinationRecordedAgainChangesNothing()
{
    RecorderFixture fixture;
    // Attached after the fixture has stored its initial binding, so that first change is not
    // counted.
    const QSignalSpy changes(&fixture.store.settings, &AppSettings::hotKeyBindingChanged);
    fixture.click();

    // Q with Ctrl and Alt is the initial binding. The recording ends as usual and the press is
    // consumed, but neither the signal nor the listener may report a change.
    fixture.press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, KEY_Q);

    QCOMPARE(changes.count(), 0);
    QCOMPARE(fixture.listenerCalls, 0);
    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QVERIFY(!fixture.recorder->isMonitoring());
    QVERIFY(fixture.window.presses.isEmpty());
}

void HotKeyRecorderViewTest::grabbedPressCountsOnlyWhileRecording()
{
    RecorderFixture fixture;

    // A grabbed press comes in as a finished binding instead of a key event. The result tells
    // whether the recorder took it: an idle one answers false and stores nothing.
    QVERIFY(!fixture.recorder->recordGrabbedPress(HotKeyBinding::defaultBinding));
    QCOMPARE(fixture.stored(), initialBinding);

    fixture.click();
    // While recording, the binding follows the same path as a typed one: stored, reported once,
    // back to idle.
    QVERIFY(fixture.recorder->recordGrabbedPress(HotKeyBinding::defaultBinding));

    QCOMPARE(fixture.stored(), HotKeyBinding::defaultBinding);
    QCOMPARE(fixture.listenerCalls, 1);
    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QVERIFY(!fixture.recorder->isMonitoring());
}

void HotKeyRecorderViewTest::leavingTheScreenWhileRecording()
{
    RecorderFixture fixture;
    fixture.click();

    // Hiding ends the watching but not the recording state, so the two must be checked apart.
    fixture.window.hide();

    QVERIFY(!fixture.recorder->isMonitoring());
    QCOMPARE(fixture.kind(), RecorderState::Kind::recording);
    // No longer watched: the press goes its usual way and changes nothing.
    fixture.press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, KEY_K);
    // The press is sent straight to the button, so it arrives even though the window is hidden.
    QCOMPARE(fixture.window.presses, QList<int>{Qt::Key_K});
    QCOMPARE(fixture.stored(), initialBinding);

    fixture.window.show();
    QCOMPARE(fixture.title(), recordingTitle);
    QVERIFY(fixture.recorder->button().isRecording());
    // The state was still recording, so this click cancels instead of starting anew.
    fixture.click();
    QCOMPARE(fixture.kind(), RecorderState::Kind::idle);
    QVERIFY(!fixture.recorder->isMonitoring());
}

void HotKeyRecorderViewTest::followsChangesMadeElsewhere()
{
    RecorderFixture fixture;

    // Set through the settings, not the recorder: the idle title must follow the change without a
    // click.
    fixture.store.settings.setHotKeyBinding(HotKeyBinding::defaultBinding);

    QCOMPARE(fixture.title(), "Alt-Space");
}

QTEST_MAIN(HotKeyRecorderViewTest)

#include "tst_HotKeyRecorderView.moc"
