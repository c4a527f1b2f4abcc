#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vellumora {

// The longest selection, in user-perceived characters, that the panel looks up by itself: a
// word or a short phrase, not a paragraph that happened to be selected.
inline constexpr qsizetype longestSelectionToLookUp = 100;

// What the panel looks up of the text the user selected last in any application: that text,
// trimmed of white space, or nothing when it is no fresh word to look up: when `madeByUs` (our
// own search field selected it), when it is blank, spans more than one line, is longer than
// `longestSelectionToLookUp`, holds no letter or a control character other than white space, or
// equals `lastTaken`, the text the panel took the last time.
[[nodiscard]] std::optional<QString> selectionToLookUp(const QString& selection, bool madeByUs,
                                                       const std::optional<QString>& lastTaken);

// True when `text` holds a control character other than white space (a tab or a line break):
// what no one selects or types to look a word up.
[[nodiscard]] bool containsControlCharacter(QStringView text);

} // namespace vellumora
