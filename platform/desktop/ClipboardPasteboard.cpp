/*
 * Writes text to the system clipboard and confirms a write by reading it back; clearing and
 * writing share one guarded way to reach the clipboard.
 */
#include "platform/desktop/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vellumora {

namespace {

QClipboard* systemClipboard()
{
    // A plain QCoreApplication fails this cast too, not just a missing instance.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    return QGuiApplication::clipboard();
}

} // namespace

void ClipboardPasteboard::clearContents()
{
    if (QClipboard* const clipboard = systemClipboard()) {
        clipboard->clear(QClipboard::Clipboard);
    }
}

bool ClipboardPasteboard::setString(const QString& text)
{
    QClipboard* const clipboard = systemClipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    // The comparison is exact: text that comes back with altered line endings counts as a failure.
    return clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace vellumora
