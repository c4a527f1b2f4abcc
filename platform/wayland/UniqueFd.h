#pragma once

#include <optional>

namespace vellumora::wayland {

// A file descriptor that is closed when this goes; -1 holds none.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept
        : m_fd(fd)
    {
    }
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    [[nodiscard]] int get() const noexcept { return m_fd; }
    [[nodiscard]] bool isValid() const noexcept { return m_fd >= 0; }
    // Closes the descriptor held, if any.
    void reset() noexcept;

private:
    int m_fd = -1;
};

// The two ends of a pipe for another process to write into: the read end does not block, the
// write end does, since its flags go with it to the writer, who may not expect a short write.
// Both are closed on exec. Empty when the system refuses a pipe.
struct Pipe {
    UniqueFd readEnd;
    UniqueFd writeEnd;
};
[[nodiscard]] std::optional<Pipe> openPipeForWriter();

} // namespace vellumora::wayland
