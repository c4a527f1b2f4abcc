/*
 * Passes a height straight to the connected sink, or keeps the newest until `connect` delivers it.
 */
#include "ui/panel/PanelHeightRelay.h"

#include <utility>

namespace vellumora::panel {

void PanelHeightRelay::report(qreal height)
{
    if (m_sink) {
        m_sink(height);
        return;
    }
    m_latest = height;
}

void PanelHeightRelay::connect(Sink sink)
{
    m_sink = std::move(sink);
    if (m_sink && m_latest) {
        const qreal latest = *m_latest;
        // Cleared before the call, so a later `connect` cannot deliver the same height again.
        m_latest.reset();
        m_sink(latest);
    }
}

} // namespace vellumora::panel
