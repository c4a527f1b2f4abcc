#pragma once

namespace vellumora::test {

// Runs the main-thread work that is waiting in the event loop, including the work that it
// posts in turn, for as many hand-overs as a task's step chain takes here. Event processing
// only: no time passes for the code under test.
void runPostedWork();

} // namespace vellumora::test
