#pragma once

#include "platform/desktop/SelectionSource.h"

namespace vellumora {

// The primary selection as the toolkit hands it over, for a Wayland session: the compositor
// offers it only once one of our windows has the keyboard focus, so only the selections offered
// while watching are reported, never the one the toolkit still holds from an earlier focus,
// whose owner may be long gone. The toolkit reads an offer through a pipe with a timeout of its
// own, so an owner that does not answer holds up the main thread for that long at most, and
// only while watching. Needs a QGuiApplication; without one nothing is reported.
class ClipboardSelectionSource final : public SelectionSource {
public:
    [[nodiscard]] std::unique_ptr<Watch> watch(Handler onSelection) override;
};

} // namespace vellumora
