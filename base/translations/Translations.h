#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace vellumora {

// How loading the program's own translation for a locale went.
enum class TranslationOutcome {
    // The translation is installed.
    loaded,
    // The program has none for the locale's languages (English, the source, needs none).
    none,
    // A file for the locale exists but cannot be read; the interface stays English.
    damaged,
};

// Loads into `translator` the program's translation, `vellumora_<language>.qm` in `folder`, for
// the first of the locale's interface languages that has one ("de_AT", then "de").
[[nodiscard]] TranslationOutcome loadOwnTranslation(QTranslator& translator, const QLocale& locale,
                                                    const QString& folder);

// The interface in the user's language for as long as this lives: the toolkit's own texts (its
// context menus, its dialogs) and the program's, installed on the application object, which
// must exist. A damaged translation is logged and leaves the interface English. Install it
// after any translator it is to take precedence over: the last one installed is asked first.
class Translations final {
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();

    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    [[nodiscard]] TranslationOutcome outcome() const noexcept { return m_outcome; }
    // The program's translation when one is installed, else none.
    [[nodiscard]] const QTranslator* language() const noexcept
    {
        return m_outcome == TranslationOutcome::loaded ? &m_own : nullptr;
    }

private:
    QTranslator m_toolkit;
    QTranslator m_own;
    TranslationOutcome m_outcome = TranslationOutcome::none;
};

} // namespace vellumora
