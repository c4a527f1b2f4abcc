#include "ui/settings/SettingsWindowController.h"

#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace vellumora::settings {

SettingsWindowController::SettingsWindowController(AppSettings& settings,
                                                   const HotKeyStatusModel& status)
    : m_settings(settings)
    , m_status(status)
{
}

SettingsWindowController::~SettingsWindowController() = default;

std::unique_ptr<SettingsWindow> SettingsWindowController::makeWindow() const
{
    auto window = std::make_unique<SettingsWindow>(
        std::make_unique<SettingsView>(m_settings, m_status, ApplicationInfo::load()));
    window->setWindowTitle(QCoreApplication::translate("SettingsWindow", "Vellumora Settings"));
    window->setMinimumSize(minimumSize);
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    window->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, initialSize, available));
    return window;
}

void SettingsWindowController::show()
{
    if (!m_window) {
        m_window = makeWindow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace vellumora::settings
