#pragma once

#include <QString>
#include <QStringList>

namespace vellumora {

// The search key of a text: lower-cased with full Unicode case mapping, stripped of diacritics
// (canonical decomposition without its nonspacing marks) and of a few typographic characters
// (ß → ss, æ → ae, soft hyphens and direction marks dropped, no-break space → space). White
// space is kept as it is. The dictionary's `fold` column holds this key of each headword.
QString foldKey(QStringView text);

// The keys to look a query up by: its folded key, then, if different and not empty, the same
// key with "ae", "oe" and "ue" reduced to "a", "o" and "u" (for umlauts typed as two letters).
// Empty when nothing searchable remains.
QStringList searchKeys(QStringView text);

} // namespace vellumora
