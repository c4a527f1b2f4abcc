/*
 * Moving a descriptor leaves -1 in its source, so one holder closes it, and a new pipe's ends get
 * such holders before its setup can fail.
 */
#include "platform/wayland/UniqueFd.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace vellumora::wayland {

UniqueFd::UniqueFd(UniqueFd&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    // Without this check, a self-move would close the descriptor and end up holding -1.
    if (this != &other) {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    reset();
}

void UniqueFd::reset() noexcept
{
    if (m_fd >= 0) {
        // Linux releases the descriptor even when close reports an error: never retried.
        ::close(std::exchange(m_fd, -1));
    }
}

std::optional<Pipe> openPipeForWriter()
{
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    // Owned from here on, so the early return below closes both ends.
    Pipe pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
    // F_SETFL replaces the status flags, so the present ones are read first and kept.
    const int flags = ::fcntl(pipe.readEnd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(pipe.readEnd.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return std::nullopt;
    }
    return pipe;
}

} // namespace vellumora::wayland
