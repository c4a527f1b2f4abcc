/*
 * Checks which pairs of key code and modifier bits make a usable hotkey, how such a pair is
 * written out, and how key codes and Qt modifier flags turn into names and bits. A slot ending in
 * _data fills a table, and QTest runs the slot of the same name without the suffix once per row.
 * That slot fetches the columns by name and compares a single result, so a new case usually needs
 * just a new row. The Caps Lock bit has a test of its own, because it counts for equality but not
 * for validity or text.
 */
#include "hotkey/HotKeyBinding.h"
#include "hotkey/KeyTable.h"

#include <QTest>

using namespace vellumora;

class HotKeyBindingTest : public QObject {
    Q_OBJECT

private slots:
    void isValid_data();
    void isValid();
    void displayString_data();
    void displayString();
    void alphaLockTakesPartInEqualityOnly();
    void keyName_data();
    void keyName();
    void carbonModifiers_data();
    void carbonModifiers();
};

void HotKeyBindingTest::isValid_data()
{
    // The names and types here must match the QFETCH calls in isValid(), as Qt looks them up at
    // run time. Rows stream their values in this column order.
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<bool>("valid");

    QTest::newRow("default binding")
        << HotKeyBinding::defaultBinding.keyCode << HotKeyBinding::defaultBinding.modifiers << true;
    // A key without a modifier is refused, function keys included: 122 with no bits is invalid,
    // while 122 with cmdKey passes.
    QTest::newRow("Space alone") << 49u << 0u << false;
    QTest::newRow("F1 alone") << 122u << 0u << false;
    QTest::newRow("F1 with Command") << 122u << cmdKey << true;
    QTest::newRow("Escape with Option") << 53u << optionKey << true;
    QTest::newRow("F17 with Control") << 64u << controlKey << true;
    QTest::newRow("Shift key with Shift") << 56u << shiftKey << false;
    // Codes 54 and 63 are the two ends of the modifier key range. They are refused with all four
    // modifier bits set, so the key itself is the reason. Their neighbours outside the range, 53
    // and 64, are accepted above.
    QTest::newRow("Right Command, first modifier key") << 54u << modifierMask << false;
    QTest::newRow("Function, last modifier key") << 63u << modifierMask << false;
    QTest::newRow("Caps Lock key with Control") << 57u << controlKey << false;
    // A modifier field that is merely nonzero is not enough. Neither alphaLock nor all the bits
    // outside modifierMask together stand in for one of the four modifiers.
    QTest::newRow("only Caps Lock bit") << 49u << alphaLock << false;
    QTest::newRow("every bit but the four") << 40u << ~modifierMask << false;
    // Validity does not depend on a name: 300 has none and shows as "key 300", yet it passes with
    // Shift.
    QTest::newRow("code without a name, with Shift") << 300u << shiftKey << true;
}

void HotKeyBindingTest::isValid()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(bool, valid);

    // The outer parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator of macro arguments.
    QCOMPARE((HotKeyBinding{keyCode, modifiers}.isValid()), valid);
}

void HotKeyBindingTest::displayString_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    QTest::addColumn<QString>("text");

    QTest::newRow("default binding") << HotKeyBinding::defaultBinding.keyCode
                                     << HotKeyBinding::defaultBinding.modifiers << "Option-Space";
    // The bits carry no order, so displayString() sets it: Control, Option, Shift, Command, then
    // the key. That is why cmdKey | shiftKey further down reads "Shift-Command-K".
    QTest::newRow("Control Shift K") << 40u << (controlKey | shiftKey) << "Control-Shift-K";
    QTest::newRow("all four, fixed order")
        << 122u << modifierMask << "Control-Option-Shift-Command-F1";
    QTest::newRow("all four with K") << 40u << modifierMask << "Control-Option-Shift-Command-K";
    QTest::newRow("Shift Command, as recorded") << 40u << (cmdKey | shiftKey) << "Shift-Command-K";
    QTest::newRow("no modifiers") << 49u << 0u << "Space";
    // Key 10 has no name, so its fallback text "key 10" follows the modifier prefix.
    QTest::newRow("code without a name") << 10u << cmdKey << "Command-key 10";
    QTest::newRow("Caps Lock bit only") << 49u << alphaLock << "Space";
    QTest::newRow("Caps Lock bit beside Option")
        << 49u << (optionKey | alphaLock) << "Option-Space";
}

void HotKeyBindingTest::displayString()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, text);

    QCOMPARE((HotKeyBinding{keyCode, modifiers}.displayString()), text);
}

// Two bindings can look the same to the user and still be unequal, so equal text must not be taken
// for equal bindings.
void HotKeyBindingTest::alphaLockTakesPartInEqualityOnly()
{
    const HotKeyBinding plain = HotKeyBinding::defaultBinding;
    const HotKeyBinding withCapsLock{plain.keyCode, plain.modifiers | alphaLock};

    QVERIFY(plain != withCapsLock);
    // Option from the default binding is still set beside alphaLock, which keeps the pair valid;
    // alphaLock alone is refused in the isValid rows.
    QVERIFY(withCapsLock.isValid());
    QCOMPARE(withCapsLock.displayString(), plain.displayString());
}

void HotKeyBindingTest::keyName_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<QString>("name");

    // Spelled out here so that the names are compared with a second list and not with themselves.
    // The codes do not follow the order of the characters: 22 is "6" and 23 is "5".
    const QList<QPair<quint32, QString>> named{
        {0, "A"},
        {1, "S"},
        {2, "D"},
        {3, "F"},
        {4, "H"},
        {5, "G"},
        {6, "Z"},
        {7, "X"},
        {8, "C"},
        {9, "V"},
        {11, "B"},
        {12, "Q"},
        {13, "W"},
        {14, "E"},
        {15, "R"},
        {16, "Y"},
        {17, "T"},
        {18, "1"},
        {19, "2"},
        {20, "3"},
        {21, "4"},
        {22, "6"},
        {23, "5"},
        {24, "="},
        {25, "9"},
        {26, "7"},
        {27, "-"},
        {28, "8"},
        {29, "0"},
        {30, "]"},
        {31, "O"},
        {32, "U"},
        {33, "["},
        {34, "I"},
        {35, "P"},
        {36, "Return"},
        {37, "L"},
        {38, "J"},
        {39, "'"},
        {40, "K"},
        {41, ";"},
        {42, "\\"},
        {43, ","},
        {44, "/"},
        {45, "N"},
        {46, "M"},
        {47, "."},
        {48, "Tab"},
        {49, "Space"},
        {50, "`"},
        {51, "Delete"},
        {53, "Escape"},
        {64, "F17"},
        {79, "F18"},
        {80, "F19"},
        {90, "F20"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {99, "F3"},
        {100, "F8"},
        {101, "F9"},
        {103, "F11"},
        {105, "F13"},
        {106, "F16"},
        {107, "F14"},
        {109, "F10"},
        {111, "F12"},
        {113, "F15"},
        {115, "Home"},
        {116, "Page Up"},
        {117, "Forward Delete"},
        {118, "F4"},
        {119, "End"},
        {120, "F2"},
        {121, "Page Down"},
        {122, "F1"},
        {123, "Left Arrow"},
        {124, "Right Arrow"},
        {125, "Down Arrow"},
        {126, "Up Arrow"},
    };
    for (const auto& [keyCode, name] : named) {
        QTest::addRow("%u %s", keyCode, qPrintable(name)) << keyCode << name;
    }

    // Gaps between the named codes, then values past the end of the list. 300 and the largest
    // quint32 would catch a lookup that indexes by code without checking the range.
    const QList<quint32> unnamed{10, 52,  54,  57,  63,  65,  78,  81,  89,  91,
                                 95, 102, 104, 108, 110, 112, 114, 127, 300, 4294967295u};
    for (const quint32 keyCode : unnamed) {
        QTest::addRow("unnamed %u", keyCode) << keyCode << QStringLiteral("key %1").arg(keyCode);
    }
}

void HotKeyBindingTest::keyName()
{
    QFETCH(quint32, keyCode);
    QFETCH(QString, name);

    // Inside the class the slot keyName() hides the free function of the same name, hence the
    // qualified call.
    QCOMPARE(vellumora::keyName(keyCode), name);
}

void HotKeyBindingTest::carbonModifiers_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("flags");
    QTest::addColumn<quint32>("modifiers");

    QTest::newRow("none") << Qt::KeyboardModifiers() << 0u;
    // Qt reports the Super key as Meta on Linux, and it becomes cmdKey; Control stays controlKey.
    QTest::newRow("Super") << Qt::KeyboardModifiers(Qt::MetaModifier) << cmdKey;
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << optionKey;
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << controlKey;
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << shiftKey;
    // Combining flags with | already yields Qt::KeyboardModifiers. A single enumerator has to be
    // converted by hand, because a value streamed into a row must have the type of its column.
    QTest::newRow("all four") << (Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier |
                                  Qt::ShiftModifier)
                              << modifierMask;
    // Flags without a counterpart are dropped and do not disturb the rest: keypad with Shift gives
    // shiftKey alone.
    QTest::newRow("keypad only") << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0u;
    QTest::newRow("keypad and Shift") << (Qt::KeypadModifier | Qt::ShiftModifier) << shiftKey;
    QTest::newRow("group switch only") << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << 0u;
    QTest::newRow("every flag") << Qt::KeyboardModifiers(Qt::KeyboardModifierMask) << modifierMask;
}

void HotKeyBindingTest::carbonModifiers()
{
    QFETCH(Qt::KeyboardModifiers, flags);
    QFETCH(quint32, modifiers);

    QCOMPARE(vellumora::carbonModifiers(flags), modifiers);
}

QTEST_GUILESS_MAIN(HotKeyBindingTest)

#include "tst_HotKeyBinding.moc"
