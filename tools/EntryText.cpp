#include "tools/EntryText.h"

#include "tools/Brackets.h"

#include <QStringList>

namespace vellumora::dictionary {

namespace {

// Annotations of at most this many characters count as short: {f}, {adj}, [Br.], [ugs.].
constexpr qsizetype shortAnnotationLength = 8;

// The end (one past the closing bracket) of the group that opens at `start`, honouring nested
// groups; the end of the text when the group is never closed.
qsizetype groupEnd(QStringView text, qsizetype start)
{
    int depth = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (isOpeningBracket(text[i])) {
            ++depth;
        } else if (isClosingBracket(text[i])) {
            if (--depth == 0) {
                return i + 1;
            }
        }
    }
    return text.size();
}

// Whether a bracketed group, brackets included, is kept in a translation.
bool keepsInTranslation(QStringView group)
{
    const QChar opening = group.front();
    if (opening == u'(') {
        return true;
    }
    const bool isClosed = group.size() >= 2 && group.back() == closingBracketOf(opening);
    if (opening == u'<' || !isClosed) {
        return false;
    }
    const QStringView content = group.sliced(1, group.size() - 2);
    return content.size() <= shortAnnotationLength && !content.contains(u';');
}

// An abbreviation written " /Str./ ": a slash-delimited word that stands on its own.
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

QString withoutAnnotations(QStringView synonym)
{
    QString out;
    out.reserve(synonym.size());
    for (qsizetype i = 0; i < synonym.size();) {
        if (isOpeningBracket(synonym[i])) {
            i = groupEnd(synonym, i);
            out += QLatin1Char(' ');
            continue;
        }
        const QChar c = synonym[i];
        if (isClosingBracket(c)) {
            ++i;
            continue;
        }
        if (const qsizetype end = abbreviationEnd(synonym, i); end > 0) {
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out.simplified();
}

bool hasLetter(QStringView text)
{
    for (const QChar c : text) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// Example sentences end with a full stop after more than one word, or ask or exclaim; quotes
// and ellipses mark quoted speech and elided phrases.
bool isSentenceLike(QStringView headword)
{
    static const QString marks = QStringLiteral("?!\"\u201E\u201C\u201D\u00AB\u00BB\u2026");
    for (const QChar c : headword) {
        if (marks.contains(c)) {
            return true;
        }
    }
    return headword.contains(QLatin1StringView("...")) ||
           (headword.endsWith(u'.') && headword.contains(u' '));
}

// The words that stand for an object ("etw. haben", "to have sth."): nobody types them, and with
// them "haben" and "etw. haben" would be two headwords for one word.
bool isPlaceholder(QStringView word, Language language)
{
    static const QStringList german{QStringLiteral("etw."), QStringLiteral("jdn."),
                                    QStringLiteral("jdm."), QStringLiteral("jds."),
                                    QStringLiteral("jd.")};
    static const QStringList english{QStringLiteral("sth."), QStringLiteral("sb."),
                                     QStringLiteral("sb.'s"), QStringLiteral("sb.\u2019s")};
    return (language == Language::german ? german : english).contains(word);
}

QString withoutPlaceholders(const QString& headword, Language language)
{
    QStringList kept;
    for (const QStringView word : QStringView(headword).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!isPlaceholder(word, language)) {
            kept.append(word.toString());
        }
    }
    return kept.join(QLatin1Char(' '));
}

} // namespace

std::optional<QString> headwordOf(QStringView synonym, Language language)
{
    QString headword = withoutPlaceholders(withoutAnnotations(synonym), language);
    if (language == Language::english && headword.startsWith(QLatin1StringView("to "))) {
        headword.remove(0, 3);
    }
    if (!hasLetter(headword) || headword.contains(u'/') || isSentenceLike(headword) ||
        headword.count(u' ') >= maxHeadwordWords) {
        return std::nullopt;
    }
    return headword;
}

QString translationText(QStringView synonym)
{
    QString out;
    out.reserve(synonym.size());
    for (qsizetype i = 0; i < synonym.size();) {
        if (isOpeningBracket(synonym[i])) {
            const qsizetype end = groupEnd(synonym, i);
            const QStringView group = synonym.sliced(i, end - i);
            out += keepsInTranslation(group) ? group.toString() : QStringLiteral(" ");
            i = end;
            continue;
        }
        out += synonym[i];
        ++i;
    }
    return out.simplified();
}

} // namespace vellumora::dictionary
