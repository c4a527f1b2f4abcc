/*
 * Checks the conversion of virtual key codes to evdev and X key codes and back. One table runs
 * each key through four conversions, and a second lists codes that must convert to nothing. A
 * sweep over the codes 0 to 127 then ties the positions to the key names, so a key added to one of
 * the two without the other makes a test fail.
 */
#include "hotkey/KeyTable.h"

#include <QTest>
#include <linux/input-event-codes.h>

using namespace vellumora;

// The positions are checked against the kernel's own key definitions.
class KeyTableTest : public QObject {
    Q_OBJECT

private slots:
    void positionsConvertBothWays_data();
    void positionsConvertBothWays();
    void codesWithoutCounterpart_data();
    void codesWithoutCounterpart();
    void everyNamedKeyHasAPosition();
};

void KeyTableTest::positionsConvertBothWays_data()
{
    QTest::addColumn<quint32>("virtualKeyCode");
    QTest::addColumn<quint32>("evdevCode");

    // The pairs go by the place of the key, and the names can mislead: 51, named "Delete", is
    // KEY_BACKSPACE, while 117, "Forward Delete", is KEY_DELETE.
    const QList<QPair<quint32, quint32>> positions{
        {0, KEY_A},          {1, KEY_S},           {2, KEY_D},           {3, KEY_F},
        {4, KEY_H},          {5, KEY_G},           {6, KEY_Z},           {7, KEY_X},
        {8, KEY_C},          {9, KEY_V},           {11, KEY_B},          {12, KEY_Q},
        {13, KEY_W},         {14, KEY_E},          {15, KEY_R},          {16, KEY_Y},
        {17, KEY_T},         {18, KEY_1},          {19, KEY_2},          {20, KEY_3},
        {21, KEY_4},         {22, KEY_6},          {23, KEY_5},          {24, KEY_EQUAL},
        {25, KEY_9},         {26, KEY_7},          {27, KEY_MINUS},      {28, KEY_8},
        {29, KEY_0},         {30, KEY_RIGHTBRACE}, {31, KEY_O},          {32, KEY_U},
        {33, KEY_LEFTBRACE}, {34, KEY_I},          {35, KEY_P},          {36, KEY_ENTER},
        {37, KEY_L},         {38, KEY_J},          {39, KEY_APOSTROPHE}, {40, KEY_K},
        {41, KEY_SEMICOLON}, {42, KEY_BACKSLASH},  {43, KEY_COMMA},      {44, KEY_SLASH},
        {45, KEY_N},         {46, KEY_M},          {47, KEY_DOT},        {48, KEY_TAB},
        {49, KEY_SPACE},     {50, KEY_GRAVE},      {51, KEY_BACKSPACE},  {53, KEY_ESC},
        {64, KEY_F17},       {79, KEY_F18},        {80, KEY_F19},        {90, KEY_F20},
        {96, KEY_F5},        {97, KEY_F6},         {98, KEY_F7},         {99, KEY_F3},
        {100, KEY_F8},       {101, KEY_F9},        {103, KEY_F11},       {105, KEY_F13},
        {106, KEY_F16},      {107, KEY_F14},       {109, KEY_F10},       {111, KEY_F12},
        {113, KEY_F15},      {115, KEY_HOME},      {116, KEY_PAGEUP},    {117, KEY_DELETE},
        {118, KEY_F4},       {119, KEY_END},       {120, KEY_F2},        {121, KEY_PAGEDOWN},
        {122, KEY_F1},       {123, KEY_LEFT},      {124, KEY_RIGHT},     {125, KEY_DOWN},
        {126, KEY_UP},
    };
    for (const auto& [virtualKeyCode, evdevCode] : positions) {
        QTest::addRow("%s", qPrintable(keyName(virtualKeyCode))) << virtualKeyCode << evdevCode;
    }
}

void KeyTableTest::positionsConvertBothWays()
{
    QFETCH(quint32, virtualKeyCode);
    QFETCH(quint32, evdevCode);

    QCOMPARE(vellumora::evdevCode(virtualKeyCode), evdevCode);
    QCOMPARE(vellumora::virtualKeyCodeOfEvdev(evdevCode), virtualKeyCode);
    // X key codes are the evdev codes shifted up by 8. KEY_A is 30 in evdev, so virtual key code 0
    // must give 38, and 38 must lead back to 0.
    QCOMPARE(vellumora::xkbKeyCode(virtualKeyCode), evdevCode + 8);
    QCOMPARE(vellumora::virtualKeyCodeOfXkb(evdevCode + 8), virtualKeyCode);
}

void KeyTableTest::codesWithoutCounterpart_data()
{
    QTest::addColumn<quint32>("virtualKeyCode");
    QTest::addColumn<quint32>("evdevCode");
    QTest::addColumn<quint32>("xKeyCode");

    // The third column is the second plus 8, so both name the same key: left Ctrl is 29 and 37.
    // The first column is a separate case that shares the row.
    QTest::newRow("unnamed 10, left Ctrl") << 10u << quint32(KEY_LEFTCTRL) << 37u;
    QTest::newRow("Command key, Caps Lock") << 55u << quint32(KEY_CAPSLOCK) << 66u;
    QTest::newRow("Function key, Num Lock") << 63u << quint32(KEY_NUMLOCK) << 77u;
    QTest::newRow("127, ISO extra key") << 127u << quint32(KEY_102ND) << 94u;
    // 7 lies below the offset of 8. Subtracting first would wrap round in unsigned arithmetic to
    // 4294967295, so this row covers the lower bound.
    QTest::newRow("largest, none, below the X range") << 4294967295u << 0u << 7u;
}

void KeyTableTest::codesWithoutCounterpart()
{
    QFETCH(quint32, virtualKeyCode);
    QFETCH(quint32, evdevCode);
    QFETCH(quint32, xKeyCode);

    QCOMPARE(vellumora::evdevCode(virtualKeyCode), std::nullopt);
    QCOMPARE(vellumora::xkbKeyCode(virtualKeyCode), std::nullopt);
    // The answer has to be nullopt and not 0, since 0 is itself a virtual key code, that of the A
    // key.
    QCOMPARE(vellumora::virtualKeyCodeOfEvdev(evdevCode), std::nullopt);
    QCOMPARE(vellumora::virtualKeyCodeOfXkb(xKeyCode), std::nullopt);
}

void KeyTableTest::everyNamedKeyHasAPosition()
{
    for (quint32 keyCode = 0; keyCode <= 127; ++keyCode) {
        // A key counts as unnamed when keyName() gives its fallback text, so this must stay in
        // step with the wording "key N".
        const bool named = keyName(keyCode) != QStringLiteral("key %1").arg(keyCode);
        // Comparing the two flags checks both directions: 36, "Return", needs a position, and 52,
        // which has no name, must not have one.
        QVERIFY2(vellumora::evdevCode(keyCode).has_value() == named, qPrintable(keyName(keyCode)));
    }
}

QTEST_GUILESS_MAIN(KeyTableTest)

#include "tst_KeyTable.moc"
