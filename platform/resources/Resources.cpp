/*
 * Finds the resource folder relative to the executable, and files in it, checking the disk anew on
 * each call.
 */
#include "platform/resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellumora::resources {

std::optional<QString> directory()
{
    // Without the application object Qt has no executable path to give, and the candidates would
    // resolve against the working directory.
    if (QCoreApplication::instance() == nullptr) {
        return std::nullopt;
    }
    const QDir executableDirectory(QCoreApplication::applicationDirPath());
    // The first existing folder wins: for /opt/app/bin, /opt/app/resources comes before
    // /opt/app/share/vellumora.
    for (const QString& candidate :
         {QStringLiteral("../resources"), QStringLiteral("../share/vellumora")}) {
        const QFileInfo folder(executableDirectory.filePath(candidate));
        if (folder.isDir()) {
            return folder.canonicalFilePath();
        }
    }
    return std::nullopt;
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
