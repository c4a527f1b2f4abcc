/*
 * Turns each call into one line of a log shared with the test, so the order of calls can be
 * compared.
 */
#include "tests/support/FakeFocusReturn.h"

#include <utility>

namespace vellumora::test {

FakeFocusReturn::FakeFocusReturn(std::shared_ptr<QStringList> log,
                                 std::function<bool()> panelIsVisible)
    : m_log(std::move(log))
    , m_panelIsVisible(std::move(panelIsVisible))
{
}

void FakeFocusReturn::remember()
{
    note(QStringLiteral("remember"));
}

void FakeFocusReturn::giveBack()
{
    note(QStringLiteral("give back"));
}

void FakeFocusReturn::note(const QString& call)
{
    // Visibility is asked at the time of the call, so the line keeps the panel's state at that
    // moment.
    m_log->append(call + (m_panelIsVisible() ? QStringLiteral(" while shown")
                                             : QStringLiteral(" while hidden")));
}

} // namespace vellumora::test
