/*
 * Writes text through the pasteboard and reads it back from Qt's own clipboard, so the check does
 * not depend on the class under test for reading.
 */
#include "platform/desktop/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace vellumora;

class ClipboardPasteboardTest : public QObject {
    Q_OBJECT

private slots:
    void writtenTextIsReadBack_data();
    void writtenTextIsReadBack();
    void clearingEmptiesTheClipboard();
};

void ClipboardPasteboardTest::writtenTextIsReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "house";
    QTest::newRow("umlauts and sharp s") << u"Bär, Straße"_qs;
    QTest::newRow("whole entry") << "Haus: house | home";
    QTest::newRow("outside the basic plane") << u"🏠"_qs;
}

void ClipboardPasteboardTest::writtenTextIsReadBack()
{
    QFETCH(QString, text);
    ClipboardPasteboard pasteboard;

    // Removes the previous row's text, which could otherwise hide a write that did nothing.
    pasteboard.clearContents();
    QVERIFY(pasteboard.setString(text));
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), text);
}

void ClipboardPasteboardTest::clearingEmptiesTheClipboard()
{
    ClipboardPasteboard pasteboard;
    QVERIFY(pasteboard.setString(QStringLiteral("house")));

    pasteboard.clearContents();
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QString());
}

// QClipboard needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(ClipboardPasteboardTest)
#include "tst_ClipboardPasteboard.moc"
