/*
 * Rewrites the key names inside a text, one pattern after another, into the names used on this
 * platform or in a given translation. The translator class applies the same rewriting to source
 * texts and reports a text that comes out unchanged as having no translation.
 */
#include "hotkey/PlatformKeyNames.h"

#include <QRegularExpression>
#include <array>

namespace vellumora {

namespace {

struct KeyName {
    // Matches the key's name as it stands in the source texts.
    QRegularExpression word;
    // Both the text looked up in the translation and the English name used when that has none.
    const char* name;
    // Whether the English text already uses the name the platform knows the key by.
    bool onlyInTranslation;
};

// The word boundaries keep "Tab" from matching inside "Table". The word goes into the pattern
// unescaped, so it must hold no characters special to regular expressions.
KeyName keyName(const char* word, const char* name, bool onlyInTranslation)
{
    return {QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word))), name,
            onlyInTranslation};
}

// Longer names first: "Forward Delete" before "Delete".
const std::array<KeyName, 18>& keyNames()
{
    // Built on the first call and kept, so the patterns are not made anew for each text.
    static const std::array<KeyName, 18> names{{
        keyName("Control", QT_TRANSLATE_NOOP("PlatformKeyNames", "Ctrl"), false),
        keyName("Option", QT_TRANSLATE_NOOP("PlatformKeyNames", "Alt"), false),
        keyName("Command", QT_TRANSLATE_NOOP("PlatformKeyNames", "Super"), false),
        keyName("Shift", QT_TRANSLATE_NOOP("PlatformKeyNames", "Shift"), true),
        keyName("Space", QT_TRANSLATE_NOOP("PlatformKeyNames", "Space"), true),
        keyName("Return", QT_TRANSLATE_NOOP("PlatformKeyNames", "Return"), true),
        keyName("Escape", QT_TRANSLATE_NOOP("PlatformKeyNames", "Escape"), true),
        keyName("Tab", QT_TRANSLATE_NOOP("PlatformKeyNames", "Tab"), true),
        keyName("Forward Delete", QT_TRANSLATE_NOOP("PlatformKeyNames", "Forward Delete"), true),
        keyName("Delete", QT_TRANSLATE_NOOP("PlatformKeyNames", "Delete"), true),
        keyName("Home", QT_TRANSLATE_NOOP("PlatformKeyNames", "Home"), true),
        keyName("End", QT_TRANSLATE_NOOP("PlatformKeyNames", "End"), true),
        keyName("Page Up", QT_TRANSLATE_NOOP("PlatformKeyNames", "Page Up"), true),
        keyName("Page Down", QT_TRANSLATE_NOOP("PlatformKeyNames", "Page Down"), true),
        keyName("Left Arrow", QT_TRANSLATE_NOOP("PlatformKeyNames", "Left Arrow"), true),
        keyName("Right Arrow", QT_TRANSLATE_NOOP("PlatformKeyNames", "Right Arrow"), true),
        keyName("Up Arrow", QT_TRANSLATE_NOOP("PlatformKeyNames", "Up Arrow"), true),
        keyName("Down Arrow", QT_TRANSLATE_NOOP("PlatformKeyNames", "Down Arrow"), true),
    }};
    return names;
}

} // namespace

QString withPlatformKeyNames(const QString& text, const QTranslator* language)
{
    QString result = text;
    // Each pass works on the result of the passes before it. Without a language, "Option-Space"
    // becomes "Alt-Space" at the Option row, and the Space row is skipped.
    for (const KeyName& key : keyNames()) {
        if (key.onlyInTranslation && language == nullptr) {
            continue;
        }
        QString name =
            language != nullptr ? language->translate("PlatformKeyNames", key.name) : QString();
        // A name that the translation lacks falls back to the English one, so a partial
        // translation still gives a complete text.
        if (name.isEmpty()) {
            name = QString::fromLatin1(key.name);
        }
        result.replace(key.word, name);
    }
    return result;
}

QString PlatformKeyNameTranslator::translate(const char* /*context*/, const char* sourceText,
                                             const char* /*disambiguation*/, int /*n*/) const
{
    const QString source = QString::fromUtf8(sourceText);
    QString translated = withPlatformKeyNames(source, m_language);
    // A null string makes Qt go on to the next installed translator, and at last to the source
    // text. Without a language, "Shift-Tab" ends here.
    if (translated == source) {
        return {};
    }
    return translated;
}

} // namespace vellumora
