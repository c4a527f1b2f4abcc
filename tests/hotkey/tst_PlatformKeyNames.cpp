/*
 * Checks that user interface texts show Alt, Super and Ctrl where the source texts say Option,
 * Command and Control. The translator is installed before the first test and removed after the
 * last, so QCoreApplication::translate() consults it in between. One test also calls the
 * translator directly, to see what it answers for a text without key names.
 */
#include "hotkey/HotKeyBinding.h"
#include "hotkey/HotKeyError.h"
#include "hotkey/PlatformKeyNames.h"

#include <QCoreApplication>
#include <QTest>

using namespace vellumora;

// The user interface translates the system's texts; with the translator installed, the key
// names come out as a Linux user knows them.
class PlatformKeyNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsShowThePlatformNames_data();
    void textsShowThePlatformNames();
    void displayStringKeepsTheSystemWords();
    void textsWithoutKeyNamesAreLeftToOtherTranslators();

private:
    // The application keeps a pointer and takes no ownership, so the translator has to outlive
    // initTestCase() and stay alive until cleanupTestCase() removes it.
    PlatformKeyNameTranslator m_translator;
};

void PlatformKeyNamesTest::initTestCase()
{
    // When this fails, QTest skips the test functions, so no text is compared without the
    // translator in place.
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
}

void PlatformKeyNamesTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_translator);
}

void PlatformKeyNamesTest::textsShowThePlatformNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");

    QTest::newRow("default binding") << "Option-Space"
                                     << "Alt-Space";
    QTest::newRow("Control Shift K") << "Control-Shift-K"
                                     << "Ctrl-Shift-K";
    QTest::newRow("all four") << "Control-Option-Shift-Command-F1"
                              << "Ctrl-Alt-Shift-Super-F1";
    QTest::newRow("reset button") << "Reset to Default (Option-Space)"
                                  << "Reset to Default (Alt-Space)";
    QTest::newRow("recorder refusal")
        << "Add at least one modifier key (Command, Option, Control, or Shift)."
        << "Add at least one modifier key (Super, Alt, Ctrl, or Shift).";
    QTest::newRow("error description")
        << HotKeyError::invalidModifiers().description()
        << "Hotkey binding must include at least one modifier key (Super, Alt, Ctrl, or Shift) "
           "together with a regular key. Bare function keys and modifier-only combinations are "
           "not valid hotkeys.";
    // Replacement goes by whole words: "Optional", "Commands" and "Controller" contain key words
    // but must stay as they are.
    QTest::newRow("key words inside other words") << "Optional Commands, Controller"
                                                  << "Optional Commands, Controller";
    QTest::newRow("key names other than modifiers") << "Shift-Forward Delete"
                                                    << "Shift-Forward Delete";
}

void PlatformKeyNamesTest::textsShowThePlatformNames()
{
    QFETCH(QString, source);
    QFETCH(QString, shown);

    QCOMPARE(QCoreApplication::translate("SettingsView", source.toUtf8().constData()), shown);
}

void PlatformKeyNamesTest::displayStringKeepsTheSystemWords()
{
    const QString text = HotKeyBinding{40, controlKey | shiftKey}.displayString();

    // The binding's own text keeps Control even while the translator is installed; the change to
    // Ctrl happens in translate().
    QCOMPARE(text, "Control-Shift-K");
    QCOMPARE(QCoreApplication::translate("HotKeyRecorderView", text.toUtf8().constData()),
             "Ctrl-Shift-K");
}

void PlatformKeyNamesTest::textsWithoutKeyNamesAreLeftToOtherTranslators()
{
    // A null string makes Qt go on to the next installed translator. The translator is asked
    // directly because QCoreApplication::translate() falls back to the source text, which would
    // hide the difference. The -1 means that no plural count is given.
    QVERIFY(m_translator.translate("SettingsView", "Vellumora Settings", nullptr, -1).isNull());
    QVERIFY(!m_translator.translate("SettingsView", "Option-Space", nullptr, -1).isNull());
}

QTEST_GUILESS_MAIN(PlatformKeyNamesTest)

#include "tst_PlatformKeyNames.moc"
