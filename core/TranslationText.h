#pragma once

#include "core/DictionaryLanguage.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace vellumora {

// One piece of a translation as the dictionary writes it: either words a reader would paste,
// or an annotation that helps to choose between translations (a gender {n}, a word class {vt},
// a usage label [coll.], an explanation (to sb.), an abbreviation /Rd/, a stand-in for the
// object: etw., jdn., sth., sb.).
struct TranslationPiece {
    QString text;
    bool isAnnotation = false;

    friend bool operator==(const TranslationPiece&, const TranslationPiece&) = default;
};

// `translation` cut into its pieces, in their order, each trimmed, with no empty piece. When
// `language` is German, a noun's gender {m}, {f}, {n} or the plural mark {pl} becomes its
// article (der, die, das), an annotation put in front, as readers are used to seeing it.
std::vector<TranslationPiece> translationPieces(QStringView translation,
                                                DictionaryLanguage language);

// The words of `translation` without any annotation, single-spaced: "etw. schreiben {vt}" gives
// "schreiben", "to give sth. (to sb.)" gives "to give". Empty when nothing but annotations is
// left.
QString withoutAnnotations(QStringView translation);

// What a copy of one translation puts on the clipboard: withoutAnnotations, or the translation
// trimmed when that leaves nothing, so that a copy never comes out empty.
QString plainTranslation(QStringView translation);

} // namespace vellumora
