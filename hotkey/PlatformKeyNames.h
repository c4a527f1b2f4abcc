#pragma once

#include <QString>
#include <QTranslator>

namespace vellumora {

// The texts that name modifier keys ("Option-Space", "Reset to Default (Option-Space)", "Add at
// least one modifier key (Command, Option, Control, or Shift).") are written with the words of
// the shortcut encoding. A Linux user knows those keys as Ctrl, Alt and Super. The texts stay the
// source texts; this translator, installed on the application, shows them with the platform's
// names wherever the user interface translates them ("Alt-Space").
class PlatformKeyNameTranslator final : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // The source text with the platform's key names, or a null string (no translation) when it
    // names none of the three keys.
    [[nodiscard]] QString translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int n) const override;
    [[nodiscard]] bool isEmpty() const override { return false; }
};

// `text` with the whole words Control, Option and Command replaced by Ctrl, Alt and Super.
[[nodiscard]] QString withPlatformKeyNames(const QString& text);

} // namespace vellumora
