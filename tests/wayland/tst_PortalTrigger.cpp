/*
 * Checks by table how a key code and a mask of modifiers become a trigger such as CTRL+SHIFT+k,
 * and which bindings yield none. Each row runs convertsBinding() once.
 */
#include "platform/wayland/PortalTrigger.h"

#include <QTest>

using namespace vellumora;

// The binding written as a desktop portal's preferred trigger.
class PortalTriggerTest : public QObject {
    Q_OBJECT

private slots:
    void convertsBinding_data();
    void convertsBinding();
};

void PortalTriggerTest::convertsBinding_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");
    // Empty for no trigger.
    QTest::addColumn<QString>("trigger");

    QTest::newRow("default") << 49U << optionKey << "ALT+space";
    QTest::newRow("letter is lower case") << 40U << (controlKey | shiftKey) << "CTRL+SHIFT+k";
    // The mask carries no order, so the order in the text is the converter's own: CTRL, ALT,
    // SHIFT, LOGO. Key code 0 is the letter a here and must not be read as no key.
    QTest::newRow("all four modifiers in fixed order")
        << 0U << (cmdKey | shiftKey | optionKey | controlKey) << "CTRL+ALT+SHIFT+LOGO+a";
    // The extra bit is dropped, not refused: the result equals that of the first row.
    QTest::newRow("Caps Lock is not a modifier") << 49U << (optionKey | alphaLock) << "ALT+space";
    QTest::newRow("digit") << 18U << controlKey << "CTRL+1";
    QTest::newRow("function key") << 122U << cmdKey << "LOGO+F1";
    QTest::newRow("two-digit function key") << 90U << optionKey << "ALT+F20";
    QTest::newRow("punctuation") << 42U << controlKey << "CTRL+backslash";
    QTest::newRow("grave") << 50U << cmdKey << "LOGO+grave";
    QTest::newRow("Delete is BackSpace") << 51U << controlKey << "CTRL+BackSpace";
    QTest::newRow("Forward Delete is Delete") << 117U << controlKey << "CTRL+Delete";
    QTest::newRow("page key") << 116U << optionKey << "ALT+Page_Up";
    QTest::newRow("arrow") << 123U << controlKey << "CTRL+Left";
    QTest::newRow("Escape") << 53U << shiftKey << "SHIFT+Escape";
    QTest::newRow("key without a name") << 10U << optionKey << "";
    // Key 49 has a name, as the first row shows; the empty mask alone prevents a trigger.
    QTest::newRow("no modifier") << 49U << 0U << "";
    QTest::newRow("modifier key as the key") << 56U << shiftKey << "";
}

void PortalTriggerTest::convertsBinding()
{
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    QFETCH(QString, trigger);

    const std::optional<QString> converted = wayland::portalTrigger({keyCode, modifiers});

    QCOMPARE(converted.value_or(QString()), trigger);
    // Needed besides the comparison of texts, which an optional holding an empty string would pass
    // as well.
    QCOMPARE(converted.has_value(), !trigger.isEmpty());
}

QTEST_GUILESS_MAIN(PortalTriggerTest)
#include "tst_PortalTrigger.moc"
