#include "history/CardExport.h"

namespace vellumora {

QByteArray exportCards(const QList<WordListEntry>& entries, CardExportFormat format)
{
    Q_UNUSED(entries);
    Q_UNUSED(format);
    return {};
}

} // namespace vellumora
