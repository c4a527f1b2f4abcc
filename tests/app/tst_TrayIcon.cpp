/*
 * Drives the tray icon by hand and records what it calls. makeTrayIcon() builds an icon whose four
 * callbacks append their names to m_calls; a test then triggers a menu entry or an activation and
 * compares the whole list with the one expected. The list is a member shared by the test functions
 * and their data rows, so it has to be emptied before each of them.
 */
#include "app/TrayIcon.h"

#include <QAction>
#include <QTest>

using namespace vellumora;

// The status-area icon's menu and click on the offscreen platform, which has no status area:
// what each entry says and which callback it calls.
class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void menuEntryCallsItsCallback_data();
    void menuEntryCallsItsCallback();
    void clickLooksUp_data();
    void clickLooksUp();
    void iconIsTheApplicationIcon();

private:
    [[nodiscard]] std::unique_ptr<TrayIcon> makeTrayIcon()
    {
        // The callbacks are given by position, so their order must follow the fields of Callbacks.
        // They capture this, so an icon must not outlive the test object.
        return std::make_unique<TrayIcon>(
            TrayIcon::Callbacks{[this] { m_calls << "lookUp"; }, [this] { m_calls << "wordList"; },
                                [this] { m_calls << "settings"; }, [this] { m_calls << "quit"; }});
    }

    QStringList m_calls;
};

void TrayIconTest::init()
{
    // Qt Test calls init() before each data row as well as each function, so a row does not see
    // the calls of the row before.
    m_calls.clear();
}

void TrayIconTest::menuEntryCallsItsCallback_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");

    QTest::newRow("look up") << 0 << QStringLiteral("Look Up\u2026") << "lookUp";
    QTest::newRow("word list") << 1 << QStringLiteral("Word List\u2026") << "wordList";
    QTest::newRow("settings") << 2 << QStringLiteral("Settings\u2026") << "settings";
    QTest::newRow("quit") << 3 << QStringLiteral("Quit Vellumora") << "quit";
}

void TrayIconTest::menuEntryCallsItsCallback()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, call);
    const std::unique_ptr<TrayIcon> trayIcon = makeTrayIcon();
    const QList<QAction*> entries = trayIcon->menuActions();
    // Checked before at(index), which must not be given an index beyond the list.
    QCOMPARE(entries.size(), 4);

    QAction* const entry = entries.at(index);
    QCOMPARE(entry->text(), text);
    entry->trigger();
    // Comparing the list, not its last item, also catches an entry that calls twice or calls a
    // second callback.
    QCOMPARE(m_calls, QStringList{call});
}

void TrayIconTest::clickLooksUp_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("click") << QSystemTrayIcon::Trigger << QStringList{"lookUp"};
    // An empty list means that the activation must call nothing.
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << QStringList{};
    QTest::newRow("context menu") << QSystemTrayIcon::Context << QStringList{};
}

void TrayIconTest::clickLooksUp()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(QStringList, calls);
    const std::unique_ptr<TrayIcon> trayIcon = makeTrayIcon();

    trayIcon->activate(reason);
    QCOMPARE(m_calls, calls);
}

void TrayIconTest::iconIsTheApplicationIcon()
{
    const std::unique_ptr<TrayIcon> trayIcon = makeTrayIcon();
    // Drawn from the built-in SVG, which needs the toolkit's SVG support to be installed.
    QVERIFY(!trayIcon->icon().pixmap(22, 22).isNull());
    QVERIFY(!trayIcon->icon().pixmap(48, 48).isNull());
}

QTEST_MAIN(TrayIconTest)

#include "tst_TrayIcon.moc"
