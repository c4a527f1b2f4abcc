#pragma once

#include "tools/DictionaryBuilder.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace vellumora::dictionary {

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `entries` (in the order given, which becomes the order of the rows) as a new dictionary
// database at `path`, replacing any file there only once the new one is complete. The same
// entries always give the same bytes. Throws WriteError.
void writeDictionary(const QString& path, const std::vector<DictionaryEntry>& entries);

} // namespace vellumora::dictionary
