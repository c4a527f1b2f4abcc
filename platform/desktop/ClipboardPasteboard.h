#pragma once

#include "platform/desktop/Pasteboard.h"

namespace vellumora {

// The desktop's CLIPBOARD selection (what Ctrl-V pastes), through QClipboard. Needs a
// QGuiApplication; without one nothing can be written and every write reports failure.
// Main thread only.
class ClipboardPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    // Succeeds only when reading the clipboard back gives `text`, so a write that the platform
    // dropped is not reported as done.
    [[nodiscard]] bool setString(const QString& text) override;
};

} // namespace vellumora
