/*
 * Lets client and server check the other end's user, from the kernel's credentials, before a
 * request passes.
 */
#include "app/SingleInstancePeer.h"

#include <sys/socket.h>

namespace vellumora::single_instance {

std::optional<uid_t> peerUserId(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0 ||
        length != sizeof credentials) {
        // An empty optional equals no user id, so both callers refuse the peer.
        return std::nullopt;
    }
    return credentials.uid;
}

} // namespace vellumora::single_instance
