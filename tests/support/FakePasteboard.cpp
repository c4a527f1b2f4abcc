/*
 * Holds the clipboard text in memory and logs each offered text before deciding whether to refuse
 * it.
 */
#include "tests/support/FakePasteboard.h"

namespace vellumora::test {

void FakePasteboard::clearContents()
{
    m_contents.reset();
    ++m_clearCount;
}

bool FakePasteboard::setString(const QString& text)
{
    m_offered.append(text);
    if (m_refusesWrites) {
        return false;
    }
    m_contents = text;
    return true;
}

} // namespace vellumora::test
