/*
 * Builds the fallback set of desktop services and checks what it offers. A shortcut is registered
 * through the real service class on top of the fallback's hot keys, and the refusal is caught in a
 * callback; the other services are only tested for presence or absence.
 */
#include "hotkey/HotKeyBinding.h"
#include "hotkey/HotKeyError.h"
#include "platform/null/NullDesktopServices.h"
#include "shortcut/HotKeyService.h"

#include <QTest>
#include <optional>

using namespace vellumora;

// A session we do not know gets no global shortcut, said at once, in a way the application does
// not answer by trying other combinations; the toolkit's services stand in for the rest.
class NullDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void everyShortcutIsRefusedAtOnce_data();
    void everyShortcutIsRefusedAtOnce();
    void theToolkitServesTheRest();
};

void NullDesktopTest::everyShortcutIsRefusedAtOnce_data()
{
    QTest::addColumn<HotKeyBinding>("binding");
    QTest::newRow("Alt-Space") << HotKeyBinding{49, optionKey};
    QTest::newRow("Ctrl-Shift-K") << HotKeyBinding{40, controlKey | shiftKey};
}

void NullDesktopTest::everyShortcutIsRefusedAtOnce()
{
    QFETCH(HotKeyBinding, binding);
    const DesktopServices services = null::makeDesktopServices();
    // Works on the hot keys inside `services`, which is declared first and so outlives it.
    HotKeyService service(*services.hotKeys);

    // Kept apart from `refusal`, because an outcome without an error would leave that empty, just
    // as no call would.
    bool told = false;
    std::optional<HotKeyError> refusal;
    service.registerBinding(
        binding, [](const ActivationContext&) {},
        [&](const std::optional<HotKeyError>& outcome) {
            told = true;
            refusal = outcome;
        });

    // No event loop runs between the call and this check, so a refusal delivered later would fail
    // here.
    QVERIFY2(told, "the outcome comes before registerBinding returns");
    QVERIFY(refusal.has_value());
    QCOMPARE(refusal->kind(), HotKeyError::Kind::shortcutsUnavailable);
    QVERIFY2(refusal->description().contains(QStringLiteral("no known way")),
             qPrintable(refusal->description()));
    QVERIFY(!service.isRegistered());
}

void NullDesktopTest::theToolkitServesTheRest()
{
    const DesktopServices services = null::makeDesktopServices();
    QVERIFY(services.pasteboard);
    QVERIFY(services.clickAwayMonitor);
    QVERIFY(services.windowActivation);
    QVERIFY(services.launchFeedback);
    QVERIFY2(!services.focusReturn, "the session gives us no way to hand the focus back");
    QVERIFY(!services.shortcutOnlyWithX11Focus);
}

QTEST_MAIN(NullDesktopTest)
#include "tst_NullDesktop.moc"
