/*
 * Builds an entry's id through LookupResult, so both always agree.
 */
#include "history/WordHistory.h"

namespace vellumora {

QString WordListEntry::id() const
{
    return LookupResult{lang, headword, {}, {}, {}}.id();
}

} // namespace vellumora
