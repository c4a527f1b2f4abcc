/*
 * Puts the application in the system tray and turns clicks there into the callbacks given at
 * construction. Menu entries and the icon's activation signal both end in `call`, which runs the
 * matching callback, so the actions themselves are carried out by whoever supplied them.
 */
#include "app/TrayIcon.h"

#include "vellumora/BuildInfo.h"

#include <QMenu>

namespace vellumora {

namespace {

// The icon theme's copy once installed; the copy built into the program otherwise.
QIcon applicationIcon()
{
    return QIcon::fromTheme(QString::fromUtf8(build::bundleIdentifier),
                            QIcon(QStringLiteral(":/desktop/org.vellumora.Vellumora.svg")));
}

void call(const std::function<void()>& callback)
{
    // Calling an empty std::function throws, so an entry without a callback does nothing instead.
    if (callback) {
        callback();
    }
}

} // namespace

TrayIcon::TrayIcon(Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->addAction(tr("Look Up…"), this, [this] { call(m_callbacks.lookUp); });
    m_menu->addAction(tr("Word List…"), this, [this] { call(m_callbacks.openWordList); });
    m_menu->addAction(tr("Settings…"), this, [this] { call(m_callbacks.openSettings); });
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit Vellumora"), this, [this] { call(m_callbacks.quit); });
    // The tray icon does not take ownership of the menu; `m_menu` keeps it alive.
    m_trayIcon.setContextMenu(m_menu.get());
    m_trayIcon.setIcon(applicationIcon());
    m_trayIcon.setToolTip(QStringLiteral("Vellumora"));
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, &TrayIcon::activate);
}

TrayIcon::~TrayIcon() = default;

QList<QAction*> TrayIcon::menuActions() const
{
    QList<QAction*> entries = m_menu->actions();
    // A separator is an action too: of the five added, four remain. Only this copy of the list
    // shrinks, not the menu.
    entries.removeIf([](const QAction* action) { return action->isSeparator(); });
    return entries;
}

void TrayIcon::showMessage(const QString& title, const QString& message)
{
    m_trayIcon.showMessage(title, message, QSystemTrayIcon::Information);
}

void TrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    // The context menu answers the other button by itself.
    if (reason == QSystemTrayIcon::Trigger) {
        // A plain click does the same as the first menu entry; double and middle clicks do
        // nothing.
        call(m_callbacks.lookUp);
    }
}

} // namespace vellumora
