#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace vellumora::panel {

// Carries the heights the panel's content asks for to the controller that applies them. The
// content exists, and may report, before the controller does; the last report made before a
// sink is connected is kept and delivered on connection. Heights pass unchanged. Main thread.
class PanelHeightRelay {
public:
    using Sink = std::function<void(qreal height)>;

    void report(qreal height);
    // Later reports go to `sink`; a kept report goes there at once.
    void connect(Sink sink);

private:
    Sink m_sink;
    std::optional<qreal> m_latest;
};

} // namespace vellumora::panel
