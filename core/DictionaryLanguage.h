#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vellumora {

// The language of a headword, in the order in which languages are listed.
enum class DictionaryLanguage { german, english };

inline constexpr std::array allDictionaryLanguages{DictionaryLanguage::german,
                                                   DictionaryLanguage::english};

// "de" or "en".
QString rawValue(DictionaryLanguage language);

// The language whose raw value is exactly `text` (case-sensitive), if any.
std::optional<DictionaryLanguage> dictionaryLanguage(QStringView text);

} // namespace vellumora
