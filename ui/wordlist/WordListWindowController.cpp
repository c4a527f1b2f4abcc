/*
 * Opens the word list in a window that is created once and then reused. The first show builds the
 * view, hands it to the window and keeps a raw pointer to it; later calls reload the words and
 * bring the same window forward. The view's own constructor starts the first read, so only the
 * later calls need to ask for one.
 */
#include "ui/wordlist/WordListWindowController.h"

#include "ui/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

namespace vellumora::wordlist {

WordListWindowController::WordListWindowController(WordHistory& history,
                                                   ExportDestinationChooser chooser)
    : m_history(history)
    , m_chooser(std::move(chooser))
{
}

WordListWindowController::~WordListWindowController() = default;

QWidget* WordListWindowController::window() const
{
    // Null until the first show.
    return m_window.get();
}

void WordListWindowController::show()
{
    if (!m_window) {
        auto view = std::make_unique<WordListView>(m_history, m_chooser);
        m_view = view.get();
        m_window = std::make_unique<settings::SettingsWindow>(std::move(view));
        m_window->setWindowTitle(
            QCoreApplication::translate("WordListWindow", "Vellumora Word List"));
        m_window->setMinimumSize(WordListView::minimumContentSize);
        // Ctrl+F goes back to the filter from anywhere in the window.
        auto* const find = new QShortcut(QKeySequence::Find, m_window.get());
        // Selecting the whole text lets the next typing replace the old filter. The view is the
        // context object, so the connection ends with it.
        QObject::connect(find, &QShortcut::activated, m_view, [view = m_view] {
            view->filterField().setFocus(Qt::ShortcutFocusReason);
            view->filterField().selectAll();
        });
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        // Without any screen the empty rectangle still gives the window its initial size.
        const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
        m_window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, initialSize, available));
        m_view->filterField().setFocus(Qt::OtherFocusReason);
    } else {
        m_view->reload();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace vellumora::wordlist
