/*
 * Maps a headword's language to its stored code and back; the two functions must stay in step, or
 * a code written by one reads back as nullopt.
 */
#include "core/DictionaryLanguage.h"

namespace vellumora {

QString rawValue(DictionaryLanguage language)
{
    switch (language) {
    case DictionaryLanguage::german: return QStringLiteral("de");
    case DictionaryLanguage::english: return QStringLiteral("en");
    }
    return {};
}

std::optional<DictionaryLanguage> dictionaryLanguage(QStringView text)
{
    if (text == u"de") {
        return DictionaryLanguage::german;
    }
    if (text == u"en") {
        return DictionaryLanguage::english;
    }
    return std::nullopt;
}

} // namespace vellumora
