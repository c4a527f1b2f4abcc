#include "platform/x11/X11UserTime.h"

namespace vellumora::x11 {

namespace {

// One per process, like the server time the toolkit keeps for its own connection.
std::optional<unsigned long> latestTime;

} // namespace

void noteUserInputTime(unsigned long serverTime)
{
    // The latest, not the largest: server time wraps around after 49.7 days.
    latestTime = serverTime;
}

std::optional<unsigned long> latestUserInputTime()
{
    return latestTime;
}

} // namespace vellumora::x11
