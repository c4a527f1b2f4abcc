#pragma once

#include <QChar>

namespace vellumora::dictionary {

// The bracket pairs of the word list: {grammar}, [usage], (explanation), <search hint>.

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

} // namespace vellumora::dictionary
