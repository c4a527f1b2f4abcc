/*
 * Builds the settings window on the first show and from then on only brings it forward. show hands
 * the new view to the window, which owns it, and keeps a raw pointer in m_view for the notice and
 * the recorder. The two members are set together and never reset, so an existing window implies a
 * usable view.
 */
#include "ui/settings/SettingsWindowController.h"

#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/HotKeyRecorderView.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace vellumora::settings {

SettingsWindowController::SettingsWindowController(AppSettings& settings,
                                                   const HotKeyStatusModel& status,
                                                   WordHistory* history)
    : m_settings(settings)
    , m_status(status)
    , m_history(history)
{
}

SettingsWindowController::~SettingsWindowController() = default;

std::unique_ptr<SettingsWindow>
SettingsWindowController::makeWindow(std::unique_ptr<SettingsView> view) const
{
    auto window = std::make_unique<SettingsWindow>(std::move(view));
    window->setWindowTitle(QCoreApplication::translate("SettingsWindow", "Vellumora Settings"));
    window->setMinimumSize(minimumSize);
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // Centres within the area the screen leaves free: in 1920 x 1040 at the origin, a 520 x 660
    // window lands at x = 960 - 260 = 700 and y = 520 - 330 = 190.
    window->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, initialSize, available));
    return window;
}

void SettingsWindowController::show()
{
    if (!m_window) {
        auto view = std::make_unique<SettingsView>(m_settings, m_status, ApplicationInfo::load(),
                                                   m_history);
        m_view = view.get();
        m_window = makeWindow(std::move(view));
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::showHistoryNotice(const QString& notice)
{
    // Comes first because it creates m_view when there is none yet.
    show();
    m_view->showHistoryNotice(notice);
}

bool SettingsWindowController::recordShortcutPress(const HotKeyBinding& binding)
{
    // Before the first show there is no recorder, so the press is declined without touching
    // m_view.
    return m_view != nullptr && m_view->recorder().recordGrabbedPress(binding);
}

} // namespace vellumora::settings
