#pragma once

#include <QStringList>
#include <QStringView>
#include <vector>

namespace vellumora::dictionary {

// One sense of a line of the word list: the German synonyms and their English counterparts, as
// written, each trimmed. A sense with nothing on one side carries no pair and is left empty.
struct DingSense {
    QStringList german;
    QStringList english;
};

// What a line of the word list turned out to be. Lines are "German :: English"; each side holds
// senses separated by "|" (the first is the main sense, the later ones its inflections and
// examples), and each sense holds synonyms separated by ";".
enum class LineKind {
    entry,            // a usable line
    ignorable,        // a comment ("#") or a blank line
    missingSeparator, // no "::", or more than one
    unequalSenses,    // the two sides hold different numbers of senses
    emptySide,        // one side holds nothing
};

struct DingLine {
    LineKind kind = LineKind::ignorable;
    std::vector<DingSense> senses; // only for `entry`
};

DingLine parseDingLine(QStringView line);

// Splits `text` at `separator` where it stands outside any bracket pair ({}, [], (), <>), so
// that "to go {went; gone}; to walk" gives two pieces. Pieces are trimmed and may be empty.
QStringList splitOutsideBrackets(QStringView text, QChar separator);

} // namespace vellumora::dictionary
