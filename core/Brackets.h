#pragma once

#include <QChar>
#include <QStringView>

namespace vellumora {

// The bracket pairs of the word list and its translations: {grammar}, [usage], (explanation),
// <search hint>.

// The closing bracket of `opening`, or a null character when `opening` opens no group.
inline QChar closingBracketOf(QChar opening)
{
    switch (opening.unicode()) {
    case u'{': return u'}';
    case u'[': return u']';
    case u'(': return u')';
    case u'<': return u'>';
    default: return QChar();
    }
}

inline bool isOpeningBracket(QChar c)
{
    return !closingBracketOf(c).isNull();
}

inline bool isClosingBracket(QChar c)
{
    return c == u'}' || c == u']' || c == u')' || c == u'>';
}

// The end (one past the closing bracket) of the group that opens at `start`, honouring nested
// groups; the end of the text when the group is never closed.
inline qsizetype groupEnd(QStringView text, qsizetype start)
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

} // namespace vellumora
