#pragma once

#include <QString>

namespace vellumora {

// Text equality as users see it: canonically equivalent texts are equal ("ä" precomposed
// equals "a" followed by a combining diaeresis). Identical code units take the fast path.
bool textsEqual(const QString& left, const QString& right);

// The form under which equal texts hash alike.
QString canonicalText(const QString& text);

} // namespace vellumora
