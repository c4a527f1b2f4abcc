#include "platform/x11/X11RawButtonMonitor.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace vellumora::x11 {

namespace {

// X numbers the wheel's steps as buttons: 4 and 5 up and down, 6 and 7 left and right.
constexpr unsigned int firstWheelButton = 4;
constexpr unsigned int lastWheelButton = 7;

// The data of a generic event, fetched from Xlib while the event is the one last read and
// handed back when it goes.
class EventData {
public:
    EventData(Display* display, XGenericEventCookie& cookie)
        : m_display(display)
        , m_cookie(cookie)
        , m_fetched(XGetEventData(display, &cookie) != 0)
    {
    }
    EventData(const EventData&) = delete;
    EventData& operator=(const EventData&) = delete;
    ~EventData()
    {
        if (m_fetched) {
            XFreeEventData(m_display, &m_cookie);
        }
    }

    [[nodiscard]] bool isFetched() const noexcept { return m_fetched; }

private:
    Display* m_display;
    XGenericEventCookie& m_cookie;
    const bool m_fetched;
};

// Asks for raw button presses of all master pointers on `root`, or for nothing.
void selectRawButtonPresses(Display* display, Window root, bool select)
{
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> mask{};
    if (select) {
        XISetMask(mask.data(), XI_RawButtonPress);
    }
    XIEventMask eventMask{XIAllMasterDevices, static_cast<int>(mask.size()), mask.data()};
    XISelectEvents(display, root, &eventMask, 1);
    XFlush(display);
}

struct Watcher {
    RawButtonMonitor::OwnWindows ownWindows;
    RawButtonMonitor::PressHandler onPress;
};

} // namespace

struct RawButtonMonitor::State {
    explicit State(const QByteArray& displayName)
        : connection(displayName, {}, [this](XEvent& event) { handle(event); })
    {
    }

    void handle(XEvent& event);
    [[nodiscard]] bool pointerIsOver(const OwnWindows& windows) const;
    void stop(std::uint64_t token);

    // Closing it also ends its selection on the root window.
    Connection connection;
    int extensionOpcode = 0;
    std::map<std::uint64_t, Watcher> watchers;
    std::uint64_t nextToken = 0;
};

void RawButtonMonitor::State::handle(XEvent& event)
{
    if (event.type != GenericEvent || event.xcookie.extension != extensionOpcode ||
        event.xcookie.evtype != XI_RawButtonPress) {
        return;
    }
    const EventData data(connection.display(), event.xcookie);
    if (!data.isFetched()) {
        return;
    }
    const auto* const raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    const auto button = static_cast<unsigned int>(raw->detail);
    if (button >= firstWheelButton && button <= lastWheelButton) {
        return;
    }
    // A copy: a handler may end its own watch or start another.
    std::vector<Watcher> receivers;
    for (const auto& [token, watcher] : watchers) {
        receivers.push_back(watcher);
    }
    for (const Watcher& watcher : receivers) {
        if (!pointerIsOver(watcher.ownWindows)) {
            watcher.onPress(button);
        }
    }
}

bool RawButtonMonitor::State::pointerIsOver(const OwnWindows& windows) const
{
    Display* const display = connection.display();
    const std::vector<unsigned long> own = windows ? windows() : std::vector<unsigned long>{};
    // The raw event carries no position; the pointer has hardly moved since the press. From the
    // root down to the innermost window under the pointer, any of ours counts: a window of ours
    // may sit in a window manager's frame, or in another client's window as a status-area icon
    // does. A window that goes away meanwhile ends the walk with an X error caught here.
    const ErrorTrap trap(display);
    Window window = DefaultRootWindow(display);
    for (;;) {
        Window root = None;
        Window child = None;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int modifiers = 0;
        if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &windowX, &windowY,
                          &modifiers) == False ||
            child == None) {
            return false;
        }
        if (std::find(own.begin(), own.end(), child) != own.end()) {
            return true;
        }
        window = child;
    }
}

void RawButtonMonitor::State::stop(std::uint64_t token)
{
    watchers.erase(token);
    if (watchers.empty()) {
        Display* const display = connection.display();
        selectRawButtonPresses(display, DefaultRootWindow(display), false);
    }
}

RawButtonMonitor::Watch::Watch(std::function<void()> stop)
    : m_stop(std::move(stop))
{
}

RawButtonMonitor::Watch::~Watch()
{
    m_stop();
}

std::unique_ptr<RawButtonMonitor> RawButtonMonitor::create(const QByteArray& displayName)
{
    auto state = std::make_shared<State>(displayName);
    Display* const display = state->connection.display();
    if (display == nullptr) {
        return nullptr;
    }
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(display, "XInputExtension", &state->extensionOpcode, &firstEvent,
                        &firstError) == False) {
        return nullptr;
    }
    // Raw events reach a client whatever grabs stand from version 2.1 on; 2.2 is what we ask for.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 2)) {
        return nullptr;
    }
    return std::unique_ptr<RawButtonMonitor>(new RawButtonMonitor(std::move(state)));
}

RawButtonMonitor::RawButtonMonitor(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

RawButtonMonitor::~RawButtonMonitor() = default;

std::unique_ptr<RawButtonMonitor::Watch> RawButtonMonitor::watch(OwnWindows ownWindows,
                                                                 PressHandler onPress)
{
    if (m_state->watchers.empty()) {
        Display* const display = m_state->connection.display();
        selectRawButtonPresses(display, DefaultRootWindow(display), true);
    }
    const std::uint64_t token = m_state->nextToken++;
    m_state->watchers.emplace(token, Watcher{std::move(ownWindows), std::move(onPress)});
    return std::unique_ptr<Watch>(new Watch([state = std::weak_ptr(m_state), token] {
        if (const std::shared_ptr<State> current = state.lock()) {
            current->stop(token);
        }
    }));
}

} // namespace vellumora::x11
