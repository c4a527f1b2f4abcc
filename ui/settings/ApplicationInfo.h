#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace vellumora::settings {

// What the application information file written by the build says about the application and
// the data it ships: the version shown in the About section, the licence of the program's own
// code, the credit of the dictionary data and that of the word frequencies its ranking uses. Every
// field is optional; the views leave out what is missing.
struct ApplicationInfo {
    struct DictionaryCredit {
        QString text;
        QString licenseName;
        // Only web addresses (http or https) are kept; anything else is left out.
        QUrl licenseUrl;
        QString providerName;
        QUrl providerUrl;
    };

    // The version when the file holds it as text.
    std::optional<QString> version;
    // Only its text and its licence are given: the program is its own provider.
    DictionaryCredit programLicense;
    DictionaryCredit dictionaryCredit;
    DictionaryCredit frequencyCredit;

    // Reads the file's JSON text; what is not JSON, or not of the expected types, is absent.
    // The credits' texts and licence names are taken in `language` ("de") where the file gives
    // them in it ("text[de]"), else in English.
    [[nodiscard]] static ApplicationInfo fromJson(const QByteArray& json,
                                                  const QString& language = QStringLiteral("en"));
    // Reads "Info.json" from the application's resources; empty when there is none. Needs the
    // application object.
    [[nodiscard]] static ApplicationInfo load();
};

} // namespace vellumora::settings
