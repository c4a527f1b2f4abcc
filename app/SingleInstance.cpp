#include "app/SingleInstance.h"

#include "app/SingleInstanceClient.h"
#include "vellumora/BuildInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vellumora::single_instance {

namespace {

QString fileNameSafe(QString name)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// ":0.0" and "unix:0" name the same server as ":0"; a host stays part of the name.
QString x11DisplayKey(const QByteArray& display)
{
    QString name = QString::fromLocal8Bit(display);
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        QString host = name.first(colon);
        QString number = name.sliced(colon + 1);
        if (const qsizetype dot = number.indexOf(QLatin1Char('.')); dot >= 0) {
            number.truncate(dot);
        }
        if (host == QLatin1String("unix")) {
            host.clear();
        }
        name = host.isEmpty() ? number : host + QLatin1Char('_') + number;
    }
    return fileNameSafe(name);
}

QString lockFailure(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another start of Vellumora is still deciding which one runs");
    case QLockFile::PermissionError: return QStringLiteral("the lock file cannot be created");
    case QLockFile::NoError:
    case QLockFile::UnknownError: break;
    }
    return QStringLiteral("the lock file cannot be used");
}

} // namespace

InstanceLocation instanceLocation(const QString& runtimeDirectory, const QByteArray& x11Display,
                                  const QByteArray& waylandDisplay)
{
    // The X server of a Wayland session serves that same session, so its Wayland display names
    // it, whichever of the two the instance draws on.
    const QString key = waylandDisplay.isEmpty()
                            ? x11DisplayKey(x11Display)
                            : fileNameSafe(QString::fromLocal8Bit(waylandDisplay));
    const QDir directory(runtimeDirectory);
    const QString stem =
        QString::fromUtf8(build::bundleIdentifier) + QStringLiteral(".display-") + key;
    return {directory.filePath(stem + QStringLiteral(".socket")),
            directory.filePath(stem + QStringLiteral(".lock"))};
}

std::optional<QString> runtimeDirectory()
{
    // The toolkit checks that the folder belongs to this user and has mode 0700, and answers
    // nothing when it cannot make it so.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    return path;
}

Claim claim(const InstanceLocation& location, const Request& request, const Timeouts& timeouts)
{
    // Without the lock two starts at once could both find no instance and both listen.
    auto lock = std::make_unique<QLockFile>(location.lockPath);
    // Only a lock whose process is gone is stale, however long a start takes.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(static_cast<int>(timeouts.lock.count()))) {
        const QLockFile::LockError error = lock->error();
        return {error == QLockFile::LockFailedError ? ClaimOutcome::failed
                                                    : ClaimOutcome::standalone,
                nullptr,
                lockFailure(error),
                {}};
    }

    switch (forwardRequest(location.socketPath, request, timeouts.answer)) {
    case ForwardResult::acknowledged: return {ClaimOutcome::forwarded, nullptr, {}, {}};
    case ForwardResult::noAnswer:
        return {ClaimOutcome::failed,
                nullptr,
                QStringLiteral("a running Vellumora holds %1 but did not answer")
                    .arg(location.socketPath),
                {}};
    case ForwardResult::unreachable:
        return {ClaimOutcome::failed,
                nullptr,
                QStringLiteral("%1 cannot be reached or belongs to another user")
                    .arg(location.socketPath),
                {}};
    case ForwardResult::notEnded:
        return {ClaimOutcome::failed,
                nullptr,
                QStringLiteral("the running Vellumora was asked to quit but did not end in time"),
                {}};
    case ForwardResult::noInstance: break;
    }
    if (request.command == Command::quit) {
        return {ClaimOutcome::notRunning, nullptr, {}, {}};
    }
    return {
        ClaimOutcome::vacant, nullptr, {}, {std::move(lock), location.socketPath, timeouts.read}};
}

Claim occupy(Vacancy vacancy)
{
    // What is left at the path belongs to a process that died without closing it.
    QLocalServer::removeServer(vacancy.socketPath);
    auto server = std::make_unique<SingleInstanceServer>(vacancy.readTimeout);
    if (!server->listen(vacancy.socketPath)) {
        return {ClaimOutcome::standalone,
                nullptr,
                QStringLiteral("cannot listen at %1: %2")
                    .arg(vacancy.socketPath, server->errorString()),
                {}};
    }
    return {ClaimOutcome::primary, std::move(server), {}, {}};
}

} // namespace vellumora::single_instance
