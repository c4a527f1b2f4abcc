// The builder's readers of the word list: the line parser, the headword and translation text of
// each synonym, and the collector of inflected forms, fed any text as lines of the list.

#include "fuzz/FuzzInput.h"
#include "tools/DingLine.h"
#include "tools/EntryText.h"
#include "tools/InflectedForms.h"

using namespace vellumora::dictionary;

namespace {

bool isTrimmedPiece(const QString& piece)
{
    return piece == piece.trimmed();
}

void checkLine(QStringView line, InflectionCollector& collector)
{
    const DingLine parsed = parseDingLine(line);
    if (parsed.kind != LineKind::entry) {
        FUZZ_CHECK(parsed.senses.empty());
        return;
    }
    FUZZ_CHECK(!parsed.senses.empty());
    for (const DingSense& sense : parsed.senses) {
        // A sense pairs both sides or neither.
        FUZZ_CHECK(sense.german.isEmpty() == sense.english.isEmpty());
        for (const QStringList* side : {&sense.german, &sense.english}) {
            for (const QString& synonym : *side) {
                FUZZ_CHECK(!synonym.isEmpty() && isTrimmedPiece(synonym));
                (void)translationText(synonym);
            }
        }
    }
    const DingSense& main = parsed.senses.front();
    const std::pair<vellumora::DictionaryLanguage, const QStringList*> sides[] = {
        {vellumora::DictionaryLanguage::german, &main.german},
        {vellumora::DictionaryLanguage::english, &main.english}};
    for (const auto& [language, synonyms] : sides) {
        for (const QString& synonym : *synonyms) {
            const std::optional<QString> headword = headwordOf(synonym, language);
            if (!headword) {
                continue;
            }
            // A form equal to its headword is no form.
            const QStringList forms = collector.forms(language, *headword);
            FUZZ_CHECK(!forms.contains(*headword));
            FUZZ_CHECK(!forms.contains(QString()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vellumora::fuzz::FuzzInput input(data, size);
    // The separator splitOutsideBrackets is asked for, then the lines.
    const QChar separator = QChar(input.byte());
    const QString text = QString::fromUtf8(input.rest());

    for (const QString& piece : splitOutsideBrackets(text, separator)) {
        FUZZ_CHECK(isTrimmedPiece(piece));
    }
    InflectionCollector collector;
    collector.addText(text);
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        checkLine(line, collector);
    }
    return 0;
}
