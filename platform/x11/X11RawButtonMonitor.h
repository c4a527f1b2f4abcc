#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace vellumora::x11 {

// Reports presses of mouse buttons anywhere on an X server that land outside a given set of
// windows. It reads XInput 2.2 raw button presses selected on the root window of a private
// connection: the server sends those to every client that selected them, whichever window
// receives the press, so presses in other applications are seen as well. Wheel steps, which X
// reports as presses of buttons 4 to 7, are no presses here. Needs the application object;
// main thread only.
class RawButtonMonitor {
public:
    // The X ids of the windows whose presses are not reported, read at each press.
    using OwnWindows = std::function<std::vector<unsigned long>()>;
    // Receives the number of the button pressed, in the order of the server.
    using PressHandler = std::function<void(unsigned int button)>;

    // Reports go to its handler while it exists.
    class Watch {
    public:
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch();

    private:
        friend class RawButtonMonitor;
        explicit Watch(std::function<void()> stop);

        std::function<void()> m_stop;
    };

    // Connects to `displayName`, or to the display in DISPLAY when it is empty. Null when the
    // server cannot be reached or offers no XInput 2.2.
    [[nodiscard]] static std::unique_ptr<RawButtonMonitor>
    create(const QByteArray& displayName = {});

    RawButtonMonitor(const RawButtonMonitor&) = delete;
    RawButtonMonitor& operator=(const RawButtonMonitor&) = delete;
    ~RawButtonMonitor();

    // Reports presses outside `ownWindows` to `onPress` until the returned watch goes; a press
    // inside a window nested in one of them counts as inside. The watch may outlive the monitor.
    [[nodiscard]] std::unique_ptr<Watch> watch(OwnWindows ownWindows, PressHandler onPress);

private:
    struct State;
    explicit RawButtonMonitor(std::shared_ptr<State> state);

    // Shared with the watches, whose end does nothing once the monitor has gone.
    std::shared_ptr<State> m_state;
};

} // namespace vellumora::x11
