#pragma once

#include <functional>
#include <utility>

namespace vellumora {

// Something the desktop watches for us (clicks elsewhere, the selection) while this exists; the
// watching stops when it goes. A plain Watch watches nothing.
class Watch {
public:
    Watch() = default;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    virtual ~Watch() = default;
};

// A watch that stops by running `stop` once, as it goes.
class StoppingWatch final : public Watch {
public:
    explicit StoppingWatch(std::function<void()> stop)
        : m_stop(std::move(stop))
    {
    }
    ~StoppingWatch() override { m_stop(); }

private:
    std::function<void()> m_stop;
};

} // namespace vellumora
