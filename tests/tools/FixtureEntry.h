#pragma once

#include "core/SearchKeys.h"
#include "tools/DictionaryBuilder.h"

#include <QStringList>

namespace vellumora::test {

// A headword of a test dictionary with `score` and `forms`, translated by itself with a mark.
[[nodiscard]] inline dictionary::DictionaryEntry fixtureEntry(DictionaryLanguage language,
                                                              const QString& headword, double score,
                                                              const QStringList& forms = {})
{
    return {language, headword, foldKey(headword), {headword + QStringLiteral(" (t)")}, score,
            0,        forms};
}

} // namespace vellumora::test
