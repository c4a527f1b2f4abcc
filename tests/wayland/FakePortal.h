#pragma once

#include <QDBusConnection>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vellumora::test {

// A fake desktop portal on a private bus: python3-dbusmock with the template
// fake_portal_template.py (whose comment lists the parameters), owning
// org.freedesktop.portal.Desktop. Ended on destruction or by `stop`.
class FakePortal {
public:
    // Starts the portal on the bus that `control` is connected to, and waits until it owns its
    // name. On failure `isRunning()` is false and `failure()` says why.
    FakePortal(QDBusConnection control, const QString& busAddress,
               const QJsonObject& parameters = {});
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;
    ~FakePortal();

    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] const QString& failure() const noexcept { return m_failure; }
    // Ends the portal and waits until its name has left the bus; false when it stays.
    [[nodiscard]] bool stop();

    // What the last BindShortcuts asked for: "session", "parent_window", "id", "description",
    // and "preferred_trigger" when it was given.
    [[nodiscard]] QMap<QString, QString> lastBind() const;
    [[nodiscard]] QStringList sessions() const;
    [[nodiscard]] QStringList closedSessions() const;
    [[nodiscard]] QStringList registeredApplications() const;
    // Emits Activated for `shortcutId` of `session`, with `token` as activation token unless it
    // is empty.
    void activate(const QString& session, const QString& shortcutId, const QString& token = {});
    // Emits ShortcutsChanged for `session`, giving `shortcutId` a new trigger description.
    void changeTrigger(const QString& session, const QString& shortcutId,
                       const QString& triggerDescription);
    // Emits Closed for `session`, as a desktop does when it ends the session itself.
    void endSession(const QString& session);
    // Sends the Response that the parameter "held" kept back for the last call of `method`.
    void releaseResponse(const QString& method);
    // Emits a signal of the portal's object with any arguments, well-formed or not.
    void emitSignal(const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments);

private:
    // Calls a method of the mock's control interface; its reply, or the error, which is logged.
    QDBusMessage callMock(const QString& method, const QVariantList& arguments = {}) const;
    [[nodiscard]] QStringList stringsOf(const QString& method) const;

    QDBusConnection m_control;
    QProcess m_process;
    QString m_failure;
};

} // namespace vellumora::test
