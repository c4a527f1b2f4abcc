#pragma once

#include "platform/desktop/SelectionSource.h"

#include <QByteArray>
#include <memory>

namespace vellumora::x11 {

// The PRIMARY selection of an X server, read without waiting: the request for it goes out on a
// private connection and the owner's answer is read from that connection's socket by the event
// loop whenever it comes, so an owner that is slow, or never answers, holds up nothing. Only
// UTF-8 text is asked for, and no more than a few kilobytes of it are fetched: a larger
// selection, one the owner sends in parts, or bytes that are no UTF-8 are not reported. A
// selection that the toolkit owns for one of our windows is reported as ours without being read.
// Needs the application object; main thread only.
class X11SelectionSource final : public SelectionSource {
public:
    // Connects to `displayName`, or to the display in DISPLAY when it is empty. Null when the
    // server cannot be reached.
    [[nodiscard]] static std::unique_ptr<X11SelectionSource>
    create(const QByteArray& displayName = {});

    X11SelectionSource(const X11SelectionSource&) = delete;
    X11SelectionSource& operator=(const X11SelectionSource&) = delete;
    ~X11SelectionSource() override;

    // Reports the selection of the moment once, when its owner has answered. The watch may
    // outlive the source.
    [[nodiscard]] std::unique_ptr<Watch> watch(Handler onSelection) override;

private:
    struct State;
    explicit X11SelectionSource(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace vellumora::x11
