#include "ui/settings/ApplicationInfo.h"

#include "base/resources/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace vellumora::settings {

namespace {

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// `key`'s text in `language` ("text[de]") where the file has one, else the English text.
QString text(const QJsonObject& object, const char* key, const QString& language)
{
    const QJsonValue localized =
        object.value(QStringLiteral("%1[%2]").arg(QLatin1String(key), language));
    return localized.isString() ? localized.toString() : text(object, key);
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

ApplicationInfo::DictionaryCredit credit(const QJsonObject& object, const QString& language)
{
    return {text(object, "text", language), text(object, "licenseName", language),
            webAddress(object, "licenseUrl"), text(object, "providerName"),
            webAddress(object, "providerUrl")};
}

} // namespace

ApplicationInfo ApplicationInfo::fromJson(const QByteArray& json, const QString& language)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    ApplicationInfo info;
    if (const QJsonValue version = root.value(QLatin1String("version")); version.isString()) {
        info.version = version.toString();
    }
    info.programLicense = credit(root.value(QLatin1String("programLicense")).toObject(), language);
    info.dictionaryCredit =
        credit(root.value(QLatin1String("dictionaryCredit")).toObject(), language);
    info.frequencyCredit =
        credit(root.value(QLatin1String("frequencyCredit")).toObject(), language);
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
    // The credits in the language the interface is shown in, which its translation names.
    return fromJson(file.readAll(),
                    QCoreApplication::translate("ApplicationInfo", "en",
                                                "The code of the language of this translation"));
}

} // namespace vellumora::settings
