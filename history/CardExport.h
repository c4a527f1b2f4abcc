#pragma once

#include "history/WordHistory.h"

#include <QByteArray>
#include <QList>

namespace vellumora {

enum class CardExportFormat {
    // Tab-separated UTF-8 with Anki's file headers; a card per entry.
    anki,
    // Comma-separated UTF-8 with a header row, for spreadsheets.
    csv,
};

// The file's whole content: one card per entry, in the given order. Front: the headword, with its
// article for a German noun; back: its first translations. Tabs, newlines and quotes inside a
// field are escaped so that the importing program reads each field whole.
[[nodiscard]] QByteArray exportCards(const QList<WordListEntry>& entries, CardExportFormat format);

} // namespace vellumora
