/*
 * Checks the sentences that describe() makes of a HotKeyStatus, and that HotKeyStatusModel signals
 * only when its status really changes. A status is written here as the wanted binding, the reason
 * it was refused, the binding now in force, the keys named by the desktop, and two flags. The
 * first table uses describe() alone; the second also passes the desktop family that
 * desktopFamily() derives from a desktop name. Expected texts are compared in full, so a change in
 * wording has to be made here too.
 */
#include "hotkey/PlatformKeyNames.h"
#include "ui/settings/HotKeyStatusText.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

// The expected texts spell this binding out as "Alt-Space", so a different default would break
// many of the rows.
constexpr HotKeyBinding altSpace = HotKeyBinding::defaultBinding;
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};
// Space with no modifier bits, for the rows in which the shortcut is refused for lack of a
// modifier.
constexpr HotKeyBinding bareSpace{49, 0};

} // namespace

// Lets a status be stored in a test data column. The macro has to stand outside any namespace and
// before the first use of the type in a column.
Q_DECLARE_METATYPE(vellumora::HotKeyStatus)

// What the settings window says about the shortcut after each outcome of its registration.
class SettingsHotKeyStatusTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so all
    // rows see the same key names.
    void initTestCase();
    void cleanupTestCase();
    void describesTheOutcome_data();
    void describesTheOutcome();
    void namesTheDesktopsKeyboardSettings_data();
    void namesTheDesktopsKeyboardSettings();
    void equalStatusIsNotAnnounced();

private:
    // A member, because the application keeps only a pointer to an installed translator and needs
    // it for as long as the tests run.
    PlatformKeyNameTranslator m_keyNames;
};

void SettingsHotKeyStatusTest::initTestCase()
{
    QVERIFY(QCoreApplication::installTranslator(&m_keyNames));
}

void SettingsHotKeyStatusTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_keyNames);
}

void SettingsHotKeyStatusTest::describesTheOutcome_data()
{
    using Refusal = HotKeyStatus::Refusal;
    QTest::addColumn<HotKeyStatus>("status");
    QTest::addColumn<QString>("text");

    // An empty refusal together with a binding in force means success, and the text is a single
    // sentence.
    QTest::newRow("the default, active")
        << HotKeyStatus{altSpace, {}, altSpace} << "Alt-Space is active.";
    QTest::newRow("a recorded shortcut, active")
        << HotKeyStatus{controlShiftK, {}, controlShiftK} << "Ctrl-Shift-K is active.";
    // Two sentences: the first explains why the wanted binding failed, the second names the one in
    // force instead.
    QTest::newRow("in use, the default instead")
        << HotKeyStatus{controlShiftK, Refusal::registrationFailed, altSpace}
        << "Ctrl-Shift-K is in use by another application. Vellumora is using Alt-Space "
           "instead.";
    QTest::newRow("without a modifier, the default instead")
        << HotKeyStatus{bareSpace, Refusal::invalidModifiers, altSpace}
        << "Space cannot be a shortcut: it needs at least one modifier key. Vellumora is using "
           "Alt-Space instead.";
    // The wanted binding is the default itself, so its failure is told once, without the "too"
    // sentence of the next row.
    QTest::newRow("the default in use, none")
        << HotKeyStatus{altSpace, Refusal::registrationFailed, {}}
        << "Alt-Space is in use by another application. Vellumora has no shortcut; open it from "
           "the application menu.";
    // The status holds only the refusal of the wanted binding. That the default failed as well
    // follows from there being no binding in force.
    QTest::newRow("both in use, none")
        << HotKeyStatus{controlShiftK, Refusal::registrationFailed, {}}
        << "Ctrl-Shift-K is in use by another application. Alt-Space is in use by another "
           "application too. Vellumora has no shortcut; open it from the application menu.";
    // The reason for the first refusal changes only the first sentence; the rest is the same as
    // when both are in use.
    QTest::newRow("without a modifier and the default in use, none")
        << HotKeyStatus{bareSpace, Refusal::invalidModifiers, {}}
        << "Space cannot be a shortcut: it needs at least one modifier key. Alt-Space is in use "
           "by another application too. Vellumora has no shortcut; open it from the "
           "application menu.";
    // The default refused once and then registered on its second try.
    QTest::newRow("the default, active on the second try")
        << HotKeyStatus{altSpace, Refusal::registrationFailed, altSpace} << "Alt-Space is active.";
    // Keys named by the desktop take the place of the binding's own name. They are printed as
    // given, with a plus sign, where the binding's name has hyphens.
    QTest::newRow("bound by the desktop to keys of its own")
        << HotKeyStatus{altSpace, {}, altSpace, QStringLiteral("Ctrl+F12")}
        << "The desktop bound the shortcut to Ctrl+F12.";
    // The text ends in a colon because the command to bind is shown separately, after it.
    QTest::newRow("no shortcut from the desktop")
        << HotKeyStatus{controlShiftK, Refusal::shortcutsUnavailable, {}}
        << "The desktop gives Vellumora no global shortcut. Bind this command to a shortcut in "
           "the desktop's keyboard settings to show and hide the lookup panel:";
    // The fifth value adds a warning to the usual text; the shortcut still counts as active.
    QTest::newRow("through XWayland")
        << HotKeyStatus{altSpace, {}, altSpace, {}, true}
        << "Alt-Space is active. On this Wayland session it works only while an X11 window has "
           "the focus.";
}

void SettingsHotKeyStatusTest::describesTheOutcome()
{
    QFETCH(HotKeyStatus, status);
    QFETCH(QString, text);

    // Called without a desktop family, so the advice stays general and names no particular
    // settings page.
    QCOMPARE(describe(status), text);
}

void SettingsHotKeyStatusTest::namesTheDesktopsKeyboardSettings_data()
{
    using Refusal = HotKeyStatus::Refusal;
    // Written like XDG_CURRENT_DESKTOP, which may list several names separated by colons.
    QTest::addColumn<QByteArray>("currentDesktop");
    QTest::addColumn<HotKeyStatus>("status");
    QTest::addColumn<QString>("text");

    // Shared by three rows, so that their texts differ through the desktop alone.
    const HotKeyStatus unavailable{altSpace, Refusal::shortcutsUnavailable, {}};
    QTest::newRow("Plasma without a shortcut")
        << QByteArray("KDE") << unavailable
        << "The desktop gives Vellumora no global shortcut. In System Settings, Shortcuts, add "
           "this command with keys of your choice to show and hide the lookup panel:";
    // GNOME is the second name in the list, so looking at the first one only would miss it.
    QTest::newRow("GNOME without a shortcut, among other names")
        << QByteArray("ubuntu:GNOME") << unavailable
        << "The desktop gives Vellumora no global shortcut. In Settings, Keyboard, Custom "
           "Shortcuts, add this command with keys GNOME does not use itself (not Alt+Space, "
           "which opens the window menu) to show and hide the lookup panel:";
    QTest::newRow("Plasma bound other keys")
        << QByteArray("KDE") << HotKeyStatus{altSpace, {}, altSpace, QStringLiteral("Meta+D")}
        << "The desktop bound the shortcut to Meta+D. Other keys can be chosen in System "
           "Settings, Shortcuts.";
    // The false is there only to reach the sixth value, which says that the desktop named no keys.
    // The text then falls back on the binding, as the keys the user should try.
    QTest::newRow("a portal that bound without naming keys")
        << QByteArray("KDE") << HotKeyStatus{altSpace, {}, altSpace, {}, false, true}
        << "The desktop bound the shortcut without saying to which keys. If Alt-Space does "
           "nothing, the desktop uses it itself: choose other keys in its settings.";
    // An unknown desktop gets the same text as a call without any family.
    QTest::newRow("a desktop of its own kind")
        << QByteArray("sway") << unavailable
        << "The desktop gives Vellumora no global shortcut. Bind this command to a shortcut in "
           "the desktop's keyboard settings to show and hide the lookup panel:";
    QTest::newRow("a name that only contains one")
        << QByteArray("NOTKDE") << HotKeyStatus{altSpace, {}, altSpace} << "Alt-Space is active.";
}

void SettingsHotKeyStatusTest::namesTheDesktopsKeyboardSettings()
{
    QFETCH(QByteArray, currentDesktop);
    QFETCH(HotKeyStatus, status);
    QFETCH(QString, text);

    QCOMPARE(describe(status, desktopFamily(currentDesktop)), text);
}

void SettingsHotKeyStatusTest::equalStatusIsNotAnnounced()
{
    HotKeyStatusModel model;
    // The spy has to be connected before the first setStatus(), or that signal would go uncounted.
    const QSignalSpy changes(&model, &HotKeyStatusModel::statusChanged);
    QVERIFY(!model.status());

    model.setStatus({controlShiftK, HotKeyStatus::Refusal::registrationFailed, altSpace});
    // An equal status, built anew: the comparison is by value, so the count below stays at 1.
    model.setStatus({controlShiftK, HotKeyStatus::Refusal::registrationFailed, altSpace});
    QCOMPARE(changes.count(), 1);

    model.setStatus({controlShiftK, {}, controlShiftK});
    QCOMPARE(changes.count(), 2);
    // The extra parentheses keep the preprocessor from splitting the braced value at its commas
    // into further macro arguments.
    QCOMPARE(model.status(), (HotKeyStatus{controlShiftK, {}, controlShiftK}));
}

QTEST_MAIN(SettingsHotKeyStatusTest)

#include "tst_SettingsHotKeyStatus.moc"
