#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vellumora::resources {

// The folder that holds the application's resources (the dictionary database and the
// application information file): `resources/` beside the executable's folder in the build tree,
// or `share/vellumora/` beside it once installed. Needs the application object.
std::optional<QString> directory();

// The absolute path of the resource `fileName`, if the resources folder holds such a file.
std::optional<QString> locate(const QString& fileName);

// The folders that `locate` looked in, as absolute paths, for saying where a file was missing:
// the candidates in order up to the first that exists. Empty without the application object.
QStringList searchedFolders();

} // namespace vellumora::resources
