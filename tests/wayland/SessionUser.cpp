/*
 * Decides from the effective uid whether a test desktop's files and processes must go to another
 * user. find() stores that user's ids only under root; without them own() changes nothing and
 * prepare() starts the program directly.
 */
#include "tests/wayland/SessionUser.h"

#include "tests/wayland/ChildProcess.h"

#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace vellumora::test {

std::optional<SessionUser> SessionUser::find(QString& failure)
{
    SessionUser user;
    if (::geteuid() != 0) {
        // Success with empty ids, unlike the nullopt below, which means failure.
        return user;
    }
    const passwd* entry = ::getpwnam(name);
    if (entry == nullptr) {
        failure = QStringLiteral("a headless desktop does not run as root, and the user %1 does "
                                 "not exist; scripts/install-deps.sh run as root creates it")
                      .arg(QLatin1String(name));
        return std::nullopt;
    }
    // Copied out because getpwnam's entry is static storage that a later lookup may overwrite.
    user.m_ids =
        std::pair{static_cast<unsigned>(entry->pw_uid), static_cast<unsigned>(entry->pw_gid)};
    return user;
}

bool SessionUser::own(const QString& path) const
{
    // Changes this one path, not a folder's contents.
    return !m_ids || ::chown(QFile::encodeName(path).constData(), m_ids->first, m_ids->second) == 0;
}

void SessionUser::prepare(QProcess& process, const QString& program,
                          const QStringList& arguments) const
{
    useOwnProcessGroup(process);
    if (!m_ids) {
        process.setProgram(program);
        process.setArguments(arguments);
        return;
    }
    // setpriv replaces itself with the program, so the process ended later is the program.
    process.setProgram(QStringLiteral("setpriv"));
    // Without --clear-groups the program would keep root's supplementary groups; "--" ends
    // setpriv's own options.
    process.setArguments(QStringList{QStringLiteral("--reuid=%1").arg(m_ids->first),
                                     QStringLiteral("--regid=%1").arg(m_ids->second),
                                     QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                     program} +
                         arguments);
}

} // namespace vellumora::test
