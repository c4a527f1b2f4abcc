#pragma once

#include "platform/desktop/Watch.h"

#include <QString>
#include <functional>
#include <memory>

namespace vellumora {

// The text the user selected last, in any application.
struct SelectedText {
    QString text;
    // One of our own windows made the selection (the search field selects its text); its text
    // is then not read and left empty.
    bool isOurs = false;
};

// The desktop's selection of the moment: X11's PRIMARY, which any client may read at any time,
// or a Wayland compositor's primary selection, which it offers only to the client that has the
// keyboard focus. Reading never waits on the main thread for the application that owns the
// selection. Reports arrive on the main thread, never inside the call that starts watching.
class SelectionSource {
public:
    // Watching goes on while this exists; a read still under way then reports nothing.
    using Watch = vellumora::Watch;

    using Handler = std::function<void(const SelectedText&)>;

    virtual ~SelectionSource() = default;

    // Reports to `onSelection` the selection as it is now, where the desktop lets it be read at
    // once, and each selection the desktop offers while watching (on Wayland once one of our
    // windows has the focus). A selection that cannot be read as text is not reported.
    [[nodiscard]] virtual std::unique_ptr<Watch> watch(Handler onSelection) = 0;
};

} // namespace vellumora
