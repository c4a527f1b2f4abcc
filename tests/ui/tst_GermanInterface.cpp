/*
 * Compares the German texts of the interface with literal sentences: the reports on the global
 * shortcut, and the labels of the settings view, the word list and the gear button. Two
 * translators are members of the test object; initTestCase loads and installs them before any text
 * is asked for, and cleanupTestCase takes them out again. The widgets are built inside the test
 * that reads them, so they pick up their texts with both translators in place.
 */
#include "base/translations/Translations.h"
#include "hotkey/PlatformKeyNames.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/ui/SettingsFixture.h"
#include "ui/panel/GearButton.h"
#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/HotKeyStatusText.h"
#include "ui/settings/SettingsView.h"
#include "ui/wordlist/WordListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

// Key code 49 is named Leertaste and 40 is named K in the sentences expected below.
constexpr HotKeyBinding altSpace = HotKeyBinding::defaultBinding;
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};
constexpr HotKeyBinding bareSpace{49, 0};

} // namespace

// QTest carries column values through QMetaType, so the struct is declared here, ahead of its use
// in addColumn and QFETCH.
Q_DECLARE_METATYPE(vellumora::HotKeyStatus)

// The settings and the panel under a German locale, with the translation the build compiled and
// the translators installed as the application installs them.
class GermanInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shortcutSentences_data();
    void shortcutSentences();
    void settingsAndPanelTexts();

private:
    PlatformKeyNameTranslator m_keyNames;
    QTranslator m_german;
};

void GermanInterfaceTest::initTestCase()
{
    // Loading comes first: if it fails, QCOMPARE returns at once and neither translator is
    // installed.
    QCOMPARE(loadOwnTranslation(m_german, QLocale(QStringLiteral("de_DE")),
                                QStringLiteral(VELLUMORA_TRANSLATIONS_DIR)),
             TranslationOutcome::loaded);
    // Qt asks the translator installed last first, so m_german is consulted before m_keyNames.
    QVERIFY(QCoreApplication::installTranslator(&m_keyNames));
    QVERIFY(QCoreApplication::installTranslator(&m_german));
    m_keyNames.setLanguage(&m_german);
}

void GermanInterfaceTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_german);
    QCoreApplication::removeTranslator(&m_keyNames);
}

void GermanInterfaceTest::shortcutSentences_data()
{
    using Refusal = HotKeyStatus::Refusal;
    QTest::addColumn<HotKeyStatus>("status");
    QTest::addColumn<QString>("text");

    // A shortcut's text is made at run time; its keys are named in German all the same.
    QTest::newRow("the default, active")
        << HotKeyStatus{altSpace, {}, altSpace} << "Alt-Leertaste ist aktiv.";
    // The fields are the wanted shortcut, why it was refused, and the one in effect. Here
    // Strg-Umschalt-K was taken and Alt-Leertaste is active, so the sentence names both.
    QTest::newRow("in use, the default instead")
        << HotKeyStatus{controlShiftK, Refusal::registrationFailed, altSpace}
        << "Strg-Umschalt-K wird von einer anderen Anwendung verwendet. Vellumora verwendet "
           "stattdessen Alt-Leertaste.";
    // With no shortcut in effect, the sentence must also explain why the default could not step
    // in.
    QTest::newRow("without a modifier and the default in use, none")
        << HotKeyStatus{bareSpace, Refusal::invalidModifiers, {}}
        << "Leertaste kann kein Tastenkürzel sein: Es braucht mindestens eine Sondertaste. "
           "Alt-Leertaste wird ebenfalls von einer anderen Anwendung verwendet. Vellumora hat "
           "kein Tastenkürzel; öffnen Sie es aus dem Anwendungsmenü.";
}

void GermanInterfaceTest::shortcutSentences()
{
    QFETCH(HotKeyStatus, status);
    QFETCH(QString, text);

    // The desktop family is passed as a fixed value, so the wording does not depend on the session
    // that runs the test.
    QCOMPARE(describe(status, DesktopFamily::other), text);
}

void GermanInterfaceTest::settingsAndPanelTexts()
{
    test::TemporarySettings settings;
    const HotKeyStatusModel status;
    const SettingsView view(settings.settings, status, ApplicationInfo{});
    QCOMPARE(view.resetButton().text(),
             QStringLiteral("Standard wiederherstellen (Alt-Leertaste)"));
    QCOMPARE(view.selectionCheckBox().text(),
             QStringLiteral("Markierten Text beim Öffnen des Fensters nachschlagen"));

    QCOMPARE(view.historyCheckBox().text(),
             QStringLiteral("Verlauf der Nachschlagevorgänge führen"));
    QCOMPARE(view.clearHistoryButton().text(), QStringLiteral("Verlauf löschen"));

    test::FakeWordHistory history;
    // Just the labels are read here, so the callback can answer with nothing.
    const wordlist::WordListView words(history, [](QWidget&) { return std::nullopt; });
    QCOMPARE(words.starButton().text(), QStringLiteral("Merken"));
    QCOMPARE(words.exportButton().text(), QStringLiteral("Exportieren …"));
    QCOMPARE(words.filterField().placeholderText(), QStringLiteral("Filtern"));

    const panel::GearButton gear;
    QCOMPARE(gear.toolTip(), QStringLiteral("Einstellungen (Strg-Komma)"));

    // The credits of the About section follow the interface's language.
    QCOMPARE(QCoreApplication::translate("ApplicationInfo", "en",
                                         "The code of the language of this translation"),
             QStringLiteral("de"));
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    GermanInterfaceTest test;
    // The translators live in the test object, which is declared after the application and so
    // destroyed before it.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GermanInterface.moc"
