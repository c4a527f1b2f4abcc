#pragma once

#include "base/tasks/Cancellation.h"
#include "base/tasks/Sleep.h"
#include "platform/wayland/PortalFailure.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>

class QDBusPendingCallWatcher;

namespace vellumora::wayland {

// The desktop portal's bus name and object, where all its interfaces live.
inline constexpr const char* portalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* portalPath = "/org/freedesktop/portal/desktop";

// One call of a portal method that answers through an org.freedesktop.portal.Request object:
// the method returns the request's path at once, and the outcome comes later in the request's
// Response signal, possibly after the user has answered a dialog of the desktop.
//
// It subscribes to the Response of the path the portal will use (built from the connection's
// unique name and a fresh handle_token) before calling, so an answer cannot slip past, and
// follows the path the portal actually returns. It reports its outcome once: `answered` with the
// results (response 0), or `failed` (cancelled for 1, refused for 2 and other codes, and the
// failure an error reply or a malformed Response stands for). No Response within the timeout
// is reported as `failed` with timedOut, but it keeps listening: a Response that comes late is
// still reported as above, since the user may just have been slow with the desktop's dialog. A
// request still open when this object goes is closed, which withdraws its dialog. Main thread only.
class PortalRequest final : public QObject {
    Q_OBJECT

public:
    // Calls `method` of `interface` on the portal with `arguments` followed by `options`, to
    // which the handle_token is added. The timeout is waited for with `sleep`.
    PortalRequest(QDBusConnection bus, const QString& interface, const QString& method,
                  const QVariantList& arguments, QVariantMap options,
                  std::chrono::milliseconds timeout, const SleepOperation& sleep,
                  QObject* parent = nullptr);
    PortalRequest(const PortalRequest&) = delete;
    PortalRequest& operator=(const PortalRequest&) = delete;
    ~PortalRequest() override;

signals:
    void answered(const QVariantMap& results);
    void failed(vellumora::wayland::PortalFailure failure);

private slots:
    void onResponse(const QDBusMessage& message);

private:
    void onCallFinished(QDBusPendingCallWatcher* watcher);
    void onTimeout();
    void subscribe(const QString& path);
    void unsubscribe();
    void finishWithFailure(PortalFailure failure);

    QDBusConnection m_bus;
    QString m_method;
    QString m_requestPath;
    std::chrono::milliseconds m_timeout;
    // Cancelled once an answer or a failure makes the timeout moot.
    CancellationToken m_timeoutWatch;
    bool m_subscribed = false;
    bool m_open = true;
    bool m_timedOut = false;
};

// A fresh last element for the path of a portal request. Random, as the portal asks,
// so that another client on the bus cannot guess it; path elements allow only [A-Za-z0-9_].
[[nodiscard]] QString newHandleToken();

// Where the portal puts the session that the connection `uniqueName` creates with `token`.
[[nodiscard]] QString sessionPathFor(const QString& uniqueName, const QString& token);

// The failure an error reply to a portal call stands for.
[[nodiscard]] PortalFailure failureOfError(const QDBusError& error);

} // namespace vellumora::wayland
