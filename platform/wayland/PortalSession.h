#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace vellumora::wayland {

// The client's end of one org.freedesktop.portal.Session of the GlobalShortcuts interface: its
// handle token, the same at every start, and its path once the portal has said it. Closing it
// releases the shortcut at the desktop. A session asked for whose answer never came may still
// exist under that one handle and would stand in the way of the next, so closing it closes the
// path the portal puts it at. Closed when it goes. Main thread only.
class PortalSession final : public QObject {
    Q_OBJECT

public:
    PortalSession(QDBusConnection bus, const QString& applicationId, QObject* parent = nullptr);
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;
    ~PortalSession() override;

    // The session_handle_token to ask for.
    [[nodiscard]] const QString& token() const noexcept { return m_token; }
    // A CreateSession went out with the token.
    void requested();
    // The portal created the session at `path`; its end is followed from now on. False when the
    // end cannot be followed.
    bool adopt(const QString& path);
    // The path the portal created the session at; empty before its answer and once closed.
    [[nodiscard]] const QString& path() const noexcept { return m_path; }
    // True only for the path of the session the portal created for us, and not closed since.
    [[nodiscard]] bool holds(const QString& path) const;

    // Closes the session at the portal, or the one asked for, and forgets it.
    void close();
    // Forgets the session without a word to the portal, which has left the bus.
    void forget();

signals:
    // The desktop ended the session; it is already forgotten.
    void closedByDesktop();

private slots:
    void onClosed();

private:
    // Follows or stops following the portal's end of the current session.
    bool watchClosed(bool watch);
    // Forgets the session; returns the path to close at the portal, empty for none.
    QString release();

    QDBusConnection m_bus;
    QString m_token;
    QString m_path;
    // A session was asked for and not closed since, whether or not its answer came.
    bool m_requested = false;
};

// The session's handle token for `applicationId`, the same at every start: some desktops name
// the shortcut's registration after it, and a new name per start would leave a registration
// behind each time, the oldest of them keeping the keys.
[[nodiscard]] QString sessionTokenFor(const QString& applicationId);

} // namespace vellumora::wayland
