/*
 * Checks that writing text reports failure in a process with only a core application.
 */
#include "platform/desktop/ClipboardPasteboard.h"

#include <QTest>

using namespace vellumora;

// Without a GUI application there is no clipboard to reach.
class ClipboardPasteboardWithoutGuiTest : public QObject {
    Q_OBJECT

private slots:
    void writesReportFailure();
};

void ClipboardPasteboardWithoutGuiTest::writesReportFailure()
{
    ClipboardPasteboard pasteboard;
    // Has no result to check; it must merely return without a clipboard.
    pasteboard.clearContents();
    QVERIFY(!pasteboard.setString(QStringLiteral("house")));
}

QTEST_GUILESS_MAIN(ClipboardPasteboardWithoutGuiTest)
#include "tst_ClipboardPasteboardWithoutGui.moc"
