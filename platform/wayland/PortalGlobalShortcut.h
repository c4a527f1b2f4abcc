#pragma once

#include "base/tasks/Sleep.h"
#include "hotkey/HotKeyBinding.h"
#include "platform/wayland/PortalClientState.h"
#include "platform/wayland/PortalFailure.h"
#include "platform/wayland/PortalSession.h"
#include "platform/wayland/PortalShortcuts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

class QDBusPendingCallWatcher;

namespace vellumora::wayland {

class PortalRequest;

// The global shortcut of a Wayland session, through the desktop portal's GlobalShortcuts
// interface (org.freedesktop.portal.Desktop on the session bus). A Wayland client cannot grab
// keys; it asks the desktop to bind one shortcut, by id, and the desktop reports its presses.
// The binding is only the preferred trigger: the desktop may show it to the user, let them pick
// another, or keep a trigger the user chose earlier for the same shortcut id.
//
// `bind` runs, in order: Register of org.freedesktop.host.portal.Registry with the application
// id (once per portal instance; a portal without the registry is fine), CreateSession,
// BindShortcuts with the one shortcut. Each step gets `responseTimeout`. The outcome is reported
// by signals, always later, on the main thread:
//
//  - `bound` once the desktop has bound the shortcut; `triggerDescription()` then holds the
//    desktop's own words for its trigger ("Alt+Space") when it said, else an empty text.
//  - `triggerDescriptionChanged` whenever those words change: in the bind's answer, or when the
//    user reassigns the shortcut in the desktop's settings (ShortcutsChanged).
//  - `pressed` for each activation of our shortcut id in our current session, with the
//    activation token the portal passed along (empty when none), which lets the panel take the
//    keyboard focus. Activations of other ids or sessions, and signals from anyone but the
//    portal's owner, are ignored.
//  - `unavailable` with the reason when no shortcut can be had: no portal on the bus, no such
//    interface, the desktop's refusal (also a bind whose answer leaves our shortcut out), the
//    user's cancel, no answer in time, or an answer that cannot be read. The application then
//    offers the command line instead. A late answer after a timeout still binds (`bound` follows
//    `unavailable`).
//
// When the portal leaves the bus, a bound or pending shortcut becomes unavailable (noService);
// when a portal appears again, or another instance takes over its name, the last binding is
// bound again, unless the user cancelled or the desktop refused it. Malformed messages are logged
// and never crash; presses stay reachable through the command line. Main thread only; uses the
// connection given, so that tests can use a private bus.
//
// Inside, it only carries messages: PortalRequest makes each call, PortalSession holds the
// session, the decoders of PortalMessages read what the portal sends, and every decision about
// its state is the `transition` of PortalClientState, whose effects it carries out in order.
class PortalGlobalShortcut final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        // The launcher entry's id, which the desktop shows beside the shortcut and uses to
        // remember the user's choice ("org.vellumora.Vellumora").
        QString applicationId;
        // The shortcut's id within the application; kept stable, since the desktop remembers the
        // user's trigger under it.
        QString shortcutId;
        // What the shortcut does, in the user's words, shown by the desktop.
        QString description;
        // How long each portal request may take; includes the time the user spends in the
        // desktop's dialog before a fallback is offered.
        std::chrono::milliseconds responseTimeout = std::chrono::seconds(30);
        // How the timeouts are waited for; tests move time by hand.
        SleepOperation sleep = sleepOnMonotonicClock;
    };

    // idle, binding, bound, or unavailable (see failure()).
    using State = PortalClientPhase;

    PortalGlobalShortcut(QDBusConnection bus, Settings settings, QObject* parent = nullptr);
    PortalGlobalShortcut(const PortalGlobalShortcut&) = delete;
    PortalGlobalShortcut& operator=(const PortalGlobalShortcut&) = delete;
    // Closes the session, which releases the shortcut at the desktop.
    ~PortalGlobalShortcut() override;

    // Asks the desktop to bind the shortcut with `binding` as its preferred trigger, replacing
    // any earlier bind: the portal binds a session only once, so this closes the current session
    // and starts a new one. A binding without a portal notation (see portalTrigger) is bound
    // without a preferred trigger, and the desktop lets the user choose.
    void bind(const HotKeyBinding& binding);
    // Closes the session; no press is reported afterwards, and a returning portal binds nothing.
    void unbind();

    [[nodiscard]] State state() const noexcept { return m_state.phase; }
    // Why the shortcut is unavailable; only in that state.
    [[nodiscard]] std::optional<PortalFailure> failure() const noexcept { return m_state.failure; }
    // The desktop's description of the trigger, empty when it is not known.
    [[nodiscard]] const QString& triggerDescription() const noexcept
    {
        return m_triggerDescription;
    }

signals:
    void bound();
    void pressed(const QString& activationToken);
    void triggerDescriptionChanged(const QString& triggerDescription);
    void unavailable(vellumora::wayland::PortalFailure failure);

private slots:
    void onActivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

private:
    // Moves to the state that `event` leads to, doing what the way there asks.
    void dispatch(const PortalClientEvent& event);
    void perform(const PortalClientTransition& transition);
    [[nodiscard]] PortalClientContext context() const;
    void registerApplication();
    void onRegistered(QDBusPendingCallWatcher* watcher);
    void createSession();
    void onSessionCreated(const QVariantMap& results);
    // The one shortcut, with the binding as its preferred trigger where the portal can say it.
    [[nodiscard]] QList<PortalShortcut> requestedShortcuts() const;
    void bindShortcut();
    void onShortcutBound(const QVariantMap& results);
    // Asks KDE's kglobalaccel, where it runs, whether the bound shortcut has keys, and then
    // reports the bind or, where it has none, the desktop's refusal.
    void checkKeysInForce(const std::optional<QString>& triggerDescription);
    void onPortalOwnerChanged(const QString& oldOwner, const QString& newOwner);
    void abandonPendingCalls();
    void setTriggerDescription(const QString& description);
    void track(PortalRequest* request, void (PortalGlobalShortcut::*onAnswer)(const QVariantMap&));

    QDBusConnection m_bus;
    Settings m_settings;
    QDBusServiceWatcher m_portalWatcher;
    // Changed only by dispatch.
    PortalClientState m_state;
    QString m_triggerDescription;
    PortalSession m_session;
    // The call or request under way, if any; abandoned ones are deleted with their answers.
    QPointer<QDBusPendingCallWatcher> m_registration;
    QPointer<PortalRequest> m_request;
    QPointer<QDBusPendingCallWatcher> m_keysCheck;
    // Reports, from the event loop, a bind attempted without a connected bus.
    QTimer m_noBusReport;
};

} // namespace vellumora::wayland
