#include "ui/settings/SettingsWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vellumora::settings {

namespace {

// Ctrl and nothing else of the four; lock keys and the keypad do not count.
bool isCloseCommand(const QKeyEvent& event)
{
    constexpr Qt::KeyboardModifiers considered =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event.key() == Qt::Key_W && (event.modifiers() & considered) == Qt::ControlModifier;
}

} // namespace

SettingsWindow::SettingsWindow(std::unique_ptr<QWidget> content)
{
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content.release());
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || isCloseCommand(*event)) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vellumora::settings
