#pragma once

#include "core/TextEquality.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vellumora {

// What was copied last: a result, named by its id, and the position of the copied translation,
// or none when the whole result was copied.
struct CopyTarget {
    QString resultID;
    std::optional<std::int64_t> translationIndex;

    friend bool operator==(const CopyTarget& left, const CopyTarget& right)
    {
        return textsEqual(left.resultID, right.resultID) &&
               left.translationIndex == right.translationIndex;
    }
};

} // namespace vellumora
