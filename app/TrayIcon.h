#pragma once

#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace vellumora {

// The application's icon in the desktop's status area, for a user who would rather click than
// press the shortcut: a click shows the lookup panel, and its menu offers "Look Up…",
// "Word List…", "Settings…" and "Quit Vellumora". It only asks; the callbacks act. Create it only
// where `QSystemTrayIcon::isSystemTrayAvailable()`; main thread only.
class TrayIcon final : public QObject {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void()> lookUp;
        std::function<void()> openWordList;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    explicit TrayIcon(Callbacks callbacks, QObject* parent = nullptr);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() override;

    void show() { m_trayIcon.show(); }
    // A message from the status area that the user reads once, such as the history's notice.
    void showMessage(const QString& title, const QString& message);

    // The menu's entries, in order.
    [[nodiscard]] QList<QAction*> menuActions() const;
    [[nodiscard]] QIcon icon() const { return m_trayIcon.icon(); }
    // What the status area reports when the user clicks the icon.
    void activate(QSystemTrayIcon::ActivationReason reason);

private:
    Callbacks m_callbacks;
    // Declared before the icon, which only borrows it, so that it goes after the icon.
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon m_trayIcon;
};

} // namespace vellumora
