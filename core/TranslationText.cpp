#include "core/TranslationText.h"

#include "core/Brackets.h"

#include <QStringList>

namespace vellumora {

namespace {

// An abbreviation written " /Str./ ": a slash-delimited word that stands on its own. Returns
// its end, or -1 when no such abbreviation starts at `start`.
qsizetype abbreviationEnd(QStringView text, qsizetype start)
{
    if (text[start] != u'/' || (start > 0 && !text[start - 1].isSpace())) {
        return -1;
    }
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            return -1;
        }
        if (text[i] == u'/') {
            const bool standsAlone = i + 1 == text.size() || text[i + 1].isSpace();
            return standsAlone && i > start + 1 ? i + 1 : -1;
        }
    }
    return -1;
}

// The words that stand for an object ("etw. haben", "to have sth."): a reader replaces them by
// the object, so they are no part of what gets pasted.
bool isPlaceholder(QStringView word)
{
    static const QStringList placeholders{
        QStringLiteral("etw."), QStringLiteral("jdn."),  QStringLiteral("jdm."),
        QStringLiteral("jds."), QStringLiteral("jd."),   QStringLiteral("sth."),
        QStringLiteral("sb."),  QStringLiteral("sb.'s"), QStringLiteral("sb.\u2019s")};
    return placeholders.contains(word);
}

// "sb./sth.", "jdn./etw.": a choice between stand-ins stands in as well.
bool isPlaceholderChoice(QStringView word)
{
    if (!word.contains(u'/') || word.endsWith(u'/')) {
        return false;
    }
    for (const QStringView part : word.tokenize(u'/')) {
        if (!isPlaceholder(part)) {
            return false;
        }
    }
    return true;
}

QString articleOf(QStringView gender)
{
    if (gender == u"{m}") {
        return QStringLiteral("der");
    }
    if (gender == u"{f}" || gender == u"{pl}") {
        return QStringLiteral("die");
    }
    if (gender == u"{n}") {
        return QStringLiteral("das");
    }
    return {};
}

// Collects pieces, merging neighbouring ones of the same kind into one.
class Pieces {
public:
    void add(QStringView text, bool isAnnotation)
    {
        const QString trimmed = text.trimmed().toString();
        if (trimmed.isEmpty()) {
            return;
        }
        if (!m_pieces.empty() && m_pieces.back().isAnnotation == isAnnotation) {
            m_pieces.back().text += QLatin1Char(' ') + trimmed;
        } else {
            m_pieces.push_back({trimmed, isAnnotation});
        }
    }
    std::vector<TranslationPiece> take() { return std::move(m_pieces); }

private:
    std::vector<TranslationPiece> m_pieces;
};

// Cuts `translation` into annotations and words, one piece per group, abbreviation or word.
template <typename Visit>
void forEachPart(QStringView translation, Visit&& visit)
{
    qsizetype wordStart = -1;
    const auto endWord = [&](qsizetype end) {
        if (wordStart >= 0) {
            const QStringView word = translation.sliced(wordStart, end - wordStart);
            visit(word, isPlaceholder(word) || isPlaceholderChoice(word));
            wordStart = -1;
        }
    };
    for (qsizetype i = 0; i < translation.size();) {
        const QChar c = translation[i];
        if (isOpeningBracket(c)) {
            endWord(i);
            const qsizetype end = groupEnd(translation, i);
            visit(translation.sliced(i, end - i), true);
            i = end;
        } else if (const qsizetype end = abbreviationEnd(translation, i); end > 0) {
            endWord(i);
            visit(translation.sliced(i, end - i), true);
            i = end;
        } else if (c.isSpace() || isClosingBracket(c)) {
            // A stray closing bracket belongs to no group and to no word.
            endWord(i);
            ++i;
        } else {
            if (wordStart < 0) {
                wordStart = i;
            }
            ++i;
        }
    }
    endWord(translation.size());
}

} // namespace

std::vector<TranslationPiece> translationPieces(QStringView translation,
                                                DictionaryLanguage language)
{
    QString article;
    Pieces pieces;
    forEachPart(translation, [&](QStringView part, bool isAnnotation) {
        if (language == DictionaryLanguage::german && isAnnotation && article.isEmpty()) {
            article = articleOf(part);
            if (!article.isEmpty()) {
                return;
            }
        }
        pieces.add(part, isAnnotation);
    });
    std::vector<TranslationPiece> result = pieces.take();
    if (!article.isEmpty()) {
        if (!result.empty() && result.front().isAnnotation) {
            result.front().text.prepend(article + QLatin1Char(' '));
        } else {
            result.insert(result.begin(), TranslationPiece{article, true});
        }
    }
    return result;
}

QString withoutAnnotations(QStringView translation)
{
    QStringList words;
    forEachPart(translation, [&](QStringView part, bool isAnnotation) {
        if (!isAnnotation) {
            words.append(part.toString());
        }
    });
    return words.join(QLatin1Char(' '));
}

QString plainTranslation(QStringView translation)
{
    const QString plain = withoutAnnotations(translation);
    return plain.isEmpty() ? translation.trimmed().toString() : plain;
}

} // namespace vellumora
