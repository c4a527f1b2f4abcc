#pragma once

#include "platform/desktop/SelectionSource.h"

#include <memory>

namespace vellumora::wayland {

// The compositor's primary selection, read on the toolkit's own Wayland connection through a
// device of our own beside the toolkit's: the compositor offers the selection only to a client
// with the keyboard focus, so only the selections offered while watching are reported, never one
// offered at an earlier focus, whose owner may be long gone. The owner's text is read from a pipe
// as it comes (see PipeTextReader), never waited for: only a text type is asked for, and no more
// than a few kilobytes are read; a longer selection, or bytes that are no UTF-8, are not
// reported. A selection that the toolkit owns for one of our windows is reported as ours without
// being read. A new selection, or the end of the watch, drops a read still under way.
// Main thread only; must go before the application object, which holds the connection.
class PrimarySelectionSource final : public SelectionSource {
public:
    // Null where the application is no Wayland client or the compositor does not offer the
    // primary selection protocol.
    [[nodiscard]] static std::unique_ptr<PrimarySelectionSource> create();

    PrimarySelectionSource(const PrimarySelectionSource&) = delete;
    PrimarySelectionSource& operator=(const PrimarySelectionSource&) = delete;
    ~PrimarySelectionSource() override;

    // The watch may outlive the source.
    [[nodiscard]] std::unique_ptr<Watch> watch(Handler onSelection) override;

private:
    struct State;
    explicit PrimarySelectionSource(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace vellumora::wayland
