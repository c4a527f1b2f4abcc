/*
 * Brings texts to NFC before comparing them, so that composed and decomposed spellings count as
 * one.
 */
#include "core/TextEquality.h"

namespace vellumora {

bool textsEqual(const QString& left, const QString& right)
{
    return left == right || canonicalText(left) == canonicalText(right);
}

QString canonicalText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace vellumora
