#include "hotkey/PlatformKeyNames.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace vellumora {

QString withPlatformKeyNames(const QString& text)
{
    static const std::array<std::pair<QRegularExpression, QString>, 3> names{{
        {QRegularExpression(QStringLiteral("\\bControl\\b")), QStringLiteral("Ctrl")},
        {QRegularExpression(QStringLiteral("\\bOption\\b")), QStringLiteral("Alt")},
        {QRegularExpression(QStringLiteral("\\bCommand\\b")), QStringLiteral("Super")},
    }};
    QString result = text;
    for (const auto& [word, platformName] : names) {
        result.replace(word, platformName);
    }
    return result;
}

QString PlatformKeyNameTranslator::translate(const char* /*context*/, const char* sourceText,
                                             const char* /*disambiguation*/, int /*n*/) const
{
    const QString source = QString::fromUtf8(sourceText);
    QString translated = withPlatformKeyNames(source);
    if (translated == source) {
        return {};
    }
    return translated;
}

} // namespace vellumora
