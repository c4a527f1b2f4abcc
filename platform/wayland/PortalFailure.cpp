/*
 * Gives each way the portal shortcut can fail a lower-case phrase with no full stop, which callers
 * set inside a sentence of their own.
 */
#include "platform/wayland/PortalFailure.h"

namespace vellumora::wayland {

QString describe(PortalFailure failure)
{
    switch (failure) {
    case PortalFailure::noService: return QStringLiteral("no desktop portal is on the session bus");
    case PortalFailure::noInterface:
        return QStringLiteral("the desktop portal offers no global shortcuts");
    case PortalFailure::refused: return QStringLiteral("the desktop refused the shortcut");
    case PortalFailure::cancelled: return QStringLiteral("the user cancelled the shortcut");
    case PortalFailure::timedOut:
        return QStringLiteral("the desktop portal did not answer in time");
    case PortalFailure::invalidReply:
        return QStringLiteral("the desktop portal sent a reply that cannot be read");
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return QStringLiteral("unknown failure");
}

} // namespace vellumora::wayland
