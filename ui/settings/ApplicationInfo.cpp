#include "ui/settings/ApplicationInfo.h"

#include "base/resources/Resources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace vellumora::settings {

namespace {

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// A link the desktop may open: an absolute web address. The file is the build's, but a link
// that would hand a local file or a script to the desktop's URL handler is never shown.
QUrl webAddress(const QJsonObject& object, const char* key)
{
    const QUrl url(text(object, key), QUrl::StrictMode);
    const bool isWeb =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && isWeb && !url.host().isEmpty() ? url : QUrl();
}

ApplicationInfo::DictionaryCredit credit(const QJsonObject& object)
{
    return {text(object, "text"), text(object, "licenseName"), webAddress(object, "licenseUrl"),
            text(object, "providerName"), webAddress(object, "providerUrl")};
}

} // namespace

ApplicationInfo ApplicationInfo::fromJson(const QByteArray& json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    ApplicationInfo info;
    if (const QJsonValue version = root.value(QLatin1String("version")); version.isString()) {
        info.version = version.toString();
    }
    info.programLicense = credit(root.value(QLatin1String("programLicense")).toObject());
    info.dictionaryCredit = credit(root.value(QLatin1String("dictionaryCredit")).toObject());
    info.frequencyCredit = credit(root.value(QLatin1String("frequencyCredit")).toObject());
    return info;
}

ApplicationInfo ApplicationInfo::load()
{
    const std::optional<QString> path = resources::locate(QStringLiteral("Info.json"));
    if (!path) {
        return {};
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return fromJson(file.readAll());
}

} // namespace vellumora::settings
