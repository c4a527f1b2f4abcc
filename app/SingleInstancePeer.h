#pragma once

#include <QtGlobal>
#include <optional>
#include <sys/types.h>

namespace vellumora::single_instance {

// The user id of the process at the other end of the local socket `descriptor`, as the kernel
// recorded it when the connection was made; nothing when the descriptor is no such socket.
[[nodiscard]] std::optional<uid_t> peerUserId(qintptr descriptor);

} // namespace vellumora::single_instance
