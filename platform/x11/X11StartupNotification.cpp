#include "platform/x11/X11StartupNotification.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace vellumora::x11 {

namespace {

// Each client message carries 20 bytes of the text; the first is marked as a beginning.
constexpr qsizetype bytesPerMessage = 20;

} // namespace

std::optional<unsigned long> startupTime(QByteArrayView startupId)
{
    const qsizetype marker = startupId.lastIndexOf(QByteArrayView("_TIME"));
    if (marker < 0) {
        return std::nullopt;
    }
    const char* const first = startupId.data() + marker + 5;
    const char* const last = startupId.data() + startupId.size();
    unsigned long time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    // Server time is 32 bits wide.
    if (error != std::errc() || end == first || time > 0xFFFFFFFFUL) {
        return std::nullopt;
    }
    return time;
}

QByteArray startupCompleteMessage(QByteArrayView startupId)
{
    QByteArray message("remove: ID=");
    const bool needsQuotes = std::any_of(startupId.begin(), startupId.end(),
                                         [](char c) { return c == ' ' || c == '"' || c == '\\'; });
    if (!needsQuotes) {
        return message.append(startupId);
    }
    message.append('"');
    for (const char c : startupId) {
        if (c == '"' || c == '\\') {
            message.append('\\');
        }
        message.append(c);
    }
    return message.append('"');
}

void completeStartup(Display* display, QByteArrayView startupId)
{
    const Window root = DefaultRootWindow(display);
    // The messages name a window of the sender's; one that nobody sees does.
    const Window sender = XCreateSimpleWindow(display, root, -100, -100, 1, 1, 0, 0, 0);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // The text goes with its terminating zero, which tells the launcher where it ends.
    QByteArray text = startupCompleteMessage(startupId);
    text.append('\0');
    for (qsizetype offset = 0; offset < text.size(); offset += bytesPerMessage) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = offset == 0 ? begin : more;
        event.xclient.format = 8;
        const qsizetype length = std::min(bytesPerMessage, text.size() - offset);
        std::memcpy(event.xclient.data.b, text.constData() + offset,
                    static_cast<std::size_t>(length));
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(display, sender);
    XFlush(display);
}

} // namespace vellumora::x11
