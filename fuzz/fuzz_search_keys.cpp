// Search-key folding, fed any text the user may type or select: never a crash, and a key folds
// to itself.

#include "core/SearchKeys.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vellumora::fuzz::FuzzInput input(data, size);
    const QString text = input.text();

    const QString folded = vellumora::foldKey(text);
    FUZZ_CHECK(vellumora::foldKey(folded) == folded);

    const QStringList keys = vellumora::searchKeys(text);
    for (const QString& key : keys) {
        FUZZ_CHECK(!key.isEmpty());
        FUZZ_CHECK(vellumora::foldKey(key) == key);
    }
    FUZZ_CHECK(keys.size() <= 2);
    return 0;
}
