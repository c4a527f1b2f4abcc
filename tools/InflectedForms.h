#pragma once

#include "tools/EntryText.h"

#include <QHash>
#include <QStringList>
#include <QStringView>
#include <array>

namespace vellumora::dictionary {

// Collects the inflected forms that lines of the word list give for their headwords, so that a
// reader who looks up "ging", "Häuser" or "went" finds gehen, Haus and go.
//
// A line gives them in the senses after its main one, synonym by synonym:
//  - verbs (German {vi}, {vt}, {vr}, {v}; English "to …"): the participles and the conjugated
//    forms ("gehend | gegangen | er/sie geht | ich/er/sie ging", "going | gone | he/she goes"),
//    read without their pronouns and auxiliaries, up to the first sense that is no list of
//    single words; and English irregular forms in braces ("to go {went; gone}");
//  - nouns (German {m}, {f}, {n}): the plurals of the next sense ("Häuser {pl}"), on both sides
//    ("house | houses");
//  - adjectives ({adj}): the comparative and superlative of the next two senses ("schöner",
//    "am schönsten").
// A form equal to its headword is no form.
class InflectionCollector {
public:
    void addLine(QStringView line);
    void addText(QStringView text);

    // The forms of `headword`, in the order first seen; empty when it has none.
    [[nodiscard]] QStringList forms(DictionaryLanguage language, const QString& headword) const;

private:
    void add(DictionaryLanguage language, const QString& headword, const QString& form);

    std::array<QHash<QString, QStringList>, 2> m_forms;
};

} // namespace vellumora::dictionary
