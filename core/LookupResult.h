#pragma once

#include "core/DictionaryLanguage.h"

#include <QList>
#include <QString>
#include <optional>

namespace vellumora {

// One dictionary hit.
struct LookupResult {
    DictionaryLanguage lang = DictionaryLanguage::german;
    QString headword;
    QList<QString> translations;
    std::optional<double> maxScore;
    std::optional<double> relImportance;

    // The result's identity within a list: the language's raw value, "/", the headword, nothing
    // escaped ("de/Haus"). A list holds at most one result per language and headword.
    [[nodiscard]] QString id() const;

    // Field by field; texts by canonical equivalence, translations in order, scores numerically
    // (absent equals absent, NaN equals nothing).
    friend bool operator==(const LookupResult& left, const LookupResult& right);
};

} // namespace vellumora
