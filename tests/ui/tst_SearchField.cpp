/*
 * Checks a search field bound to a lookup model, in both directions. Typed text has to reach the
 * model's query, and a reset or an immediate lookup in the model has to show in the field. Command
 * keys have to run the callbacks and be consumed instead of editing the text. Each test builds its
 * own model and field, so no text, selection or recorded call carries over to the next. Qt Test
 * calls a slot ending in _data first and then runs the slot of the same name once for each row.
 */
#include "tests/support/LookupModelHarness.h"
#include "ui/panel/SearchField.h"

#include <QKeyEvent>
#include <QTest>

using namespace vellumora;
using namespace vellumora::panel;
using test::LookupModelHarness;

namespace {

// A field on a harnessed model, counting the calls of its callbacks.
struct FieldFixture {
    // Each callback appends one word, so the list shows the order of the calls as well as their
    // number. The lambdas hold this and are therefore valid only while the fixture lives.
    FieldFixture()
        : field(harness.model)
    {
        field.onMoveUp = [this] { calls.push_back(QStringLiteral("up")); };
        field.onMoveDown = [this] { calls.push_back(QStringLiteral("down")); };
        field.onConfirm = [this] { calls.push_back(QStringLiteral("confirm")); };
        field.onOpenSettings = [this] { calls.push_back(QStringLiteral("settings")); };
    }

    // Delivers a key press straight to the field; true when the field consumed it.
    bool press(int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        // sendEvent delivers synchronously, so the callbacks have already run when isAccepted() is
        // read. The field has no parent, so an event it ignores ends here and comes back
        // unaccepted.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&field, &event);
        return event.isAccepted();
    }

    // The order matters: the field is constructed from the harness's model and, being declared
    // later, is destroyed before it.
    LookupModelHarness harness;
    SearchField field;
    QStringList calls;
};

} // namespace

class SearchFieldTest : public QObject {
    Q_OBJECT

private slots:
    void looksLikeTheSearchField();
    void typingWritesTheWholeTextToTheQuery();
    void ownEditIsNotWrittenBack();
    void resetEmptiesTheField();
    void textLookedUpAtOnceIsSelectedAndTypingReplacesIt_data();
    void textLookedUpAtOnceIsSelectedAndTypingReplacesIt();
    void commandKeys_data();
    void commandKeys();
    void commandKeysAreConsumedWithoutCallbacks();
    void selectAll_data();
    void selectAll();
    void settingsCommandIsConsumedWithoutCallback();
    void plainCommaIsText();
};

void SearchFieldTest::looksLikeTheSearchField()
{
    FieldFixture fixture;

    QCOMPARE(fixture.field.placeholderText(), QStringLiteral("Look up a word\u2026"));
    QVERIFY(!fixture.field.hasFrame());
    // QFontInfo describes the font that is really used, while QFont would only repeat what was
    // requested.
    QCOMPARE(QFontInfo(fixture.field.font()).pixelSize(), 20);
}

void SearchFieldTest::typingWritesTheWholeTextToTheQuery()
{
    FieldFixture fixture;

    QTest::keyClicks(&fixture.field, QStringLiteral("Hau"));
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Hau"));

    // The query keeps the trailing space: the text is handed over as typed, not trimmed.
    QTest::keyClick(&fixture.field, Qt::Key_Space);
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Hau "));
}

void SearchFieldTest::ownEditIsNotWrittenBack()
{
    FieldFixture fixture;
    QTest::keyClicks(&fixture.field, QStringLiteral("Hus"));
    // Puts the cursor between H and u, so that the next letter lands inside the word: "Hus"
    // becomes "Haus" and the cursor moves from 1 to 2, while the end of the text is 4.
    fixture.field.setCursorPosition(1);

    QTest::keyClicks(&fixture.field, QStringLiteral("a"));

    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Haus"));
    // Writing the text back would have put the cursor at the end.
    QCOMPARE(fixture.field.cursorPosition(), 2);
    // QLineEdit::setText() clears the undo history, so an undo that is still available is a second
    // sign that the text was not set again.
    QVERIFY(fixture.field.isUndoAvailable());
}

void SearchFieldTest::resetEmptiesTheField()
{
    FieldFixture fixture;
    QTest::keyClicks(&fixture.field, QStringLiteral("Haus"));

    // The reset is made on the model, not on the field, so the empty text can only have come back
    // through their connection.
    fixture.harness.model.reset();

    QCOMPARE(fixture.field.text(), QString());
}

void SearchFieldTest::textLookedUpAtOnceIsSelectedAndTypingReplacesIt_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("empty field") << QString();
    // The selection is the same word: the field selects it all the same.
    QTest::newRow("same text typed") << QStringLiteral("Wasser");
}

void SearchFieldTest::textLookedUpAtOnceIsSelectedAndTypingReplacesIt()
{
    QFETCH(QString, before);
    FieldFixture fixture;
    // In the first row this sends no keys. In the second, field and query already hold the word,
    // so the lookup changes no text and yet has to select it.
    QTest::keyClicks(&fixture.field, before);

    fixture.harness.model.lookUpNow(QStringLiteral("Wasser"));
    QCOMPARE(fixture.field.text(), QStringLiteral("Wasser"));
    QCOMPARE(fixture.field.selectedText(), QStringLiteral("Wasser"));

    // The first letter replaces the selection. Without one, the query would end up as
    // "WasserHaus".
    QTest::keyClicks(&fixture.field, QStringLiteral("Haus"));
    QCOMPARE(fixture.harness.model.query(), QStringLiteral("Haus"));
}

void SearchFieldTest::commandKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("consumed");

    // Qt Test compares the type of each value with that of its column. Qt::NoModifier is a plain
    // enumerator, so it is turned into Qt::KeyboardModifiers first, just as the keys are turned
    // into int.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << QStringList{"up"} << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QStringList{"down"} << true;
    // Keypad keys carry KeypadModifier, which must not count as a held modifier the way Shift
    // does.
    QTest::newRow("Down on the keypad")
        << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringList{"down"}
        << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << QStringList{"confirm"} << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                           << QStringList{"confirm"} << true;
    // Shift does not stop Return from confirming, although it does stop Up from being a command.
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << QStringList{"confirm"} << true;
    QTest::newRow("Shift+Up extends the selection")
        << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringList{} << false;
    // Not consumed, so that in a real panel the event can go on to the parent widget.
    QTest::newRow("Escape is left to the panel")
        << int(Qt::Key_Escape) << none << QStringList{} << false;
}

void SearchFieldTest::commandKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, consumed);
    FieldFixture fixture;
    QTest::keyClicks(&fixture.field, QStringLiteral("Haus"));
    // Position 2 of 4 is neither end of the text, so a key that moved the cursor to the start or
    // the end would be noticed.
    fixture.field.setCursorPosition(2);

    QCOMPARE(fixture.press(key, modifiers), consumed);

    QCOMPARE(fixture.calls, expectedCalls);
    // Only consumed keys must leave cursor and text alone; the others go on to the line edit's own
    // handling, which may move the cursor.
    if (consumed) {
        QCOMPARE(fixture.field.cursorPosition(), 2);
        QCOMPARE(fixture.field.text(), QStringLiteral("Haus"));
    }
}

void SearchFieldTest::commandKeysAreConsumedWithoutCallbacks()
{
    // Built without the fixture, which would set the callbacks. Here they stay unset, and the keys
    // still have to be accepted.
    test::LookupModelHarness harness;
    SearchField field(harness.model);

    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &event);
        // Names the key in the failure message, since the loop would otherwise not show which one
        // failed.
        QVERIFY2(event.isAccepted(), qPrintable(QKeySequence(key).toString()));
    }
}

void SearchFieldTest::selectAll_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectsAll");

    QTest::newRow("Ctrl+A") << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("\x01")
                            << true;
    // With Caps Lock the event carries the printable text "A". The key has to be recognised by its
    // code and modifiers, or the letter could be typed into the field.
    QTest::newRow("Ctrl+A with Caps Lock")
        << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("A") << true;
    QTest::newRow("Ctrl+Shift+A passed on")
        << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("\x01") << false;
    QTest::newRow("Ctrl+Alt+A passed on")
        << (Qt::ControlModifier | Qt::AltModifier) << QStringLiteral("\x01") << false;
}

void SearchFieldTest::selectAll()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, selectsAll);
    FieldFixture fixture;
    QTest::keyClicks(&fixture.field, QStringLiteral("Haus"));

    fixture.press(Qt::Key_A, modifiers, text);

    // Typing leaves the cursor at the end with nothing selected, so the rows that are passed on
    // expect an empty selection.
    QCOMPARE(fixture.field.selectedText(), selectsAll ? QStringLiteral("Haus") : QString());
    QCOMPARE(fixture.field.text(), QStringLiteral("Haus"));
}

void SearchFieldTest::settingsCommandIsConsumedWithoutCallback()
{
    FieldFixture fixture;
    QVERIFY(fixture.press(Qt::Key_Comma, Qt::ControlModifier));
    QCOMPARE(fixture.calls, QStringList{"settings"});

    // The same press is repeated with no callback: whether the key is consumed must not depend on
    // one being set.
    fixture.field.onOpenSettings = nullptr;
    QVERIFY(fixture.press(Qt::Key_Comma, Qt::ControlModifier));
    QCOMPARE(fixture.field.text(), QString());
}

void SearchFieldTest::plainCommaIsText()
{
    FieldFixture fixture;

    // Without Ctrl the same key is ordinary input: it reaches the query and opens no settings.
    QTest::keyClicks(&fixture.field, QStringLiteral("a,b"));

    QCOMPARE(fixture.harness.model.query(), QStringLiteral("a,b"));
    QVERIFY(fixture.calls.isEmpty());
}

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SearchFieldTest)
#include "tst_SearchField.moc"
