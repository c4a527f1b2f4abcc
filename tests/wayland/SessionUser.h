#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace vellumora::test {

// Whom a headless desktop of a test (its compositor, its services, the clients it starts) runs
// as. Compositors refuse to run as root or want to be an ordinary user's; under root (CI) they
// run as the unprivileged user `name`, which scripts/install-deps.sh creates, and otherwise as
// the current user.
class SessionUser {
public:
    static constexpr const char* name = "vellumora-test";

    // The user to run as; nothing, with `failure` saying why, when the test runs as root and
    // that user does not exist.
    [[nodiscard]] static std::optional<SessionUser> find(QString& failure);

    // Makes `path` the user's, as the runtime folder and the files in it must be.
    [[nodiscard]] bool own(const QString& path) const;

    // Sets `process` up to run `program` with `arguments` as the user, in a process group of its
    // own (see stopProcess).
    void prepare(QProcess& process, const QString& program, const QStringList& arguments) const;

private:
    // The uid and gid to switch to, when running as root.
    std::optional<std::pair<unsigned, unsigned>> m_ids;
};

} // namespace vellumora::test
