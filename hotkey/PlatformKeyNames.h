#pragma once

#include <QString>
#include <QTranslator>

namespace vellumora {

// The texts that name modifier keys ("Option-Space", "Reset to Default (Option-Space)", "Add at
// least one modifier key (Command, Option, Control, or Shift).") are written with the words of
// the shortcut encoding. A Linux user knows those keys as Ctrl, Alt and Super. The texts stay the
// source texts; this translator, installed on the application, shows them with the platform's
// names wherever the user interface translates them ("Alt-Space"). Given the translation of the
// user's language, it names the keys in that language too ("Strg-Umschalt-Leertaste"): a
// shortcut's text is made at run time, so no translation holds it whole.
class PlatformKeyNameTranslator final : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // The translation whose "PlatformKeyNames" texts name the keys; none keeps the English
    // names. It must outlive this translator.
    void setLanguage(const QTranslator* language) noexcept { m_language = language; }

    // The source text with the platform's key names, or a null string (no translation) when it
    // names none of the keys.
    [[nodiscard]] QString translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int n) const override;
    [[nodiscard]] bool isEmpty() const override { return false; }

private:
    const QTranslator* m_language = nullptr;
};

// `text` with the whole words Control, Option and Command replaced by Ctrl, Alt and Super. With a
// `language`, every key name is replaced by the name that translation gives it.
[[nodiscard]] QString withPlatformKeyNames(const QString& text,
                                           const QTranslator* language = nullptr);

} // namespace vellumora
