#pragma once

#include <functional>

namespace vellumora {

// True when called on the thread that runs the application's event loop.
bool isOnMainThread();

// Hands `work` to the main thread's event loop. It runs later, after the caller has returned,
// never inside it; it may be handed over from any thread. Without an application object there
// is no event loop to run it, and the work is destroyed unrun.
void runOnMainThreadLater(std::function<void()> work);

} // namespace vellumora
