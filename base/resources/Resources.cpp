/*
 * Finds the resources folder from the executable's location, and files within it. The first
 * candidate that is a directory wins, even if it lacks the file sought; later candidates are not
 * tried for it. Nothing is cached, so each call looks at the disk again.
 */
#include "base/resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellumora::resources {

namespace {

// Where the resources may be, in the order they are tried.
QStringList candidateFolders()
{
    // applicationDirPath needs the application object; with no candidates, directory() and
    // locate() return nullopt.
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    // For an executable in /usr/bin the candidates are /usr/resources and /usr/share/vellumora.
    const QDir executableDirectory(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(executableDirectory.filePath(QStringLiteral("../resources"))),
            QDir::cleanPath(executableDirectory.filePath(QStringLiteral("../share/vellumora")))};
}

} // namespace

std::optional<QString> directory()
{
    for (const QString& candidate : candidateFolders()) {
        const QFileInfo folder(candidate);
        if (folder.isDir()) {
            return folder.canonicalFilePath();
        }
    }
    return std::nullopt;
}

QStringList searchedFolders()
{
    QStringList searched;
    for (const QString& candidate : candidateFolders()) {
        searched.append(candidate);
        // directory() looks no further than this folder, so later candidates must not be reported
        // as searched.
        if (QFileInfo(candidate).isDir()) {
            break;
        }
    }
    return searched;
}

std::optional<QString> locate(const QString& fileName)
{
    const std::optional<QString> folder = directory();
    if (!folder) {
        return std::nullopt;
    }
    const QFileInfo file(QDir(*folder).filePath(fileName));
    if (!file.isFile()) {
        return std::nullopt;
    }
    return file.absoluteFilePath();
}

} // namespace vellumora::resources
