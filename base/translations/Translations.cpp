#include "base/translations/Translations.h"

#include "base/log/Log.h"
#include "base/resources/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace vellumora {

namespace {

const log::Logger logger("Translations");

const QString translationsFolder = QStringLiteral("translations");

} // namespace

TranslationOutcome loadOwnTranslation(QTranslator& translator, const QLocale& locale,
                                      const QString& folder)
{
    // Each interface language as the locale names it ("de-AT"), then its language alone ("de"),
    // which is all a regional variant may find.
    QStringList languages;
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        languages.append(language);
        languages.append(language.section(QLatin1Char('_'), 0, 0));
    }
    languages.removeDuplicates();

    const QDir directory(folder);
    for (const QString& language : std::as_const(languages)) {
        // English is the source language; its texts are the program's own.
        if (language == QLatin1String("en")) {
            return TranslationOutcome::none;
        }
        const QString path = directory.filePath(QStringLiteral("vellumora_%1.qm").arg(language));
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        if (!translator.load(path)) {
            logger.error("The translation %s cannot be read; the interface stays English.", path);
            return TranslationOutcome::damaged;
        }
        return TranslationOutcome::loaded;
    }
    return TranslationOutcome::none;
}

Translations::Translations(const QLocale& locale)
{
    const std::optional<QString> resources = resources::directory();
    if (resources) {
        m_outcome =
            loadOwnTranslation(m_own, locale, QDir(*resources).filePath(translationsFolder));
    }
    // The toolkit's texts only beside the program's: a German menu in an English interface
    // would be a mix.
    if (m_outcome != TranslationOutcome::loaded) {
        return;
    }
    if (m_toolkit.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&m_toolkit);
    }
    QCoreApplication::installTranslator(&m_own);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_own);
    QCoreApplication::removeTranslator(&m_toolkit);
}

} // namespace vellumora
