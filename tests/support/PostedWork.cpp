#include "tests/support/PostedWork.h"

#include <QCoreApplication>

namespace vellumora::test {

namespace {
// Each round runs what was posted before it. A task step posts at most one follow-up (its
// resumption after a reply or a wait), so a handful of rounds drains every chain the tests
// build; the margin costs nothing when the queue is already empty.
constexpr int rounds = 16;
} // namespace

void runPostedWork()
{
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::processEvents();
    }
}

} // namespace vellumora::test
