#pragma once

#include <QString>
#include <optional>

namespace vellumora {

// The language of a headword.
enum class DictionaryLanguage { german, english };

// "de" or "en".
QString rawValue(DictionaryLanguage language);

// The language whose raw value is exactly `text` (case-sensitive), if any.
std::optional<DictionaryLanguage> dictionaryLanguage(QStringView text);

} // namespace vellumora
