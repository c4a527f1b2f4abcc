/*
 * Listens to the toolkit's clipboard signal while a watch lives and passes new primary selections
 * to the handler, as text or, for our own, as a bare flag; offers without text are dropped.
 */
#include "platform/desktop/ClipboardSelectionSource.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

namespace vellumora {

namespace {

class ClipboardWatch final : public SelectionSource::Watch {
public:
    ClipboardWatch(QClipboard& clipboard, SelectionSource::Handler onSelection)
        : m_onSelection(std::move(onSelection))
    {
        // The context object is the clipboard, which can outlive this watch, so the destructor
        // must disconnect or the lambda would use a dangling pointer.
        m_connection = QObject::connect(&clipboard, &QClipboard::changed, &clipboard,
                                        [this, &clipboard](QClipboard::Mode mode) {
                                            if (mode == QClipboard::Selection) {
                                                report(clipboard);
                                            }
                                        });
    }

    ~ClipboardWatch() override { QObject::disconnect(m_connection); }

    ClipboardWatch(const ClipboardWatch&) = delete;
    ClipboardWatch& operator=(const ClipboardWatch&) = delete;

private:
    void report(const QClipboard& clipboard)
    {
        if (clipboard.ownsSelection()) {
            m_onSelection({QString(), true});
            return;
        }
        // Only an offer of text is read: an image is never asked for.
        const QMimeData* const offered = clipboard.mimeData(QClipboard::Selection);
        if (offered == nullptr || !offered->hasText()) {
            return;
        }
        // The handler may destroy this watch during the call, as SelectionLookup does when it
        // takes a text, so touch no member afterwards.
        m_onSelection({offered->text(), false});
    }

    SelectionSource::Handler m_onSelection;
    QMetaObject::Connection m_connection;
};

} // namespace

std::unique_ptr<SelectionSource::Watch> ClipboardSelectionSource::watch(Handler onSelection)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        // An inert watch, not null: SelectionLookup tests the pointer, so it still counts as
        // waiting until its bound ends.
        return std::make_unique<Watch>();
    }
    return std::make_unique<ClipboardWatch>(*QGuiApplication::clipboard(), std::move(onSelection));
}

} // namespace vellumora
