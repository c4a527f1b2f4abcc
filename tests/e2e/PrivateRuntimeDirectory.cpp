/*
 * Changes the test process's own environment, which its children inherit, and leaves it alone if
 * the temporary folder could not be made.
 */
#include "tests/e2e/PrivateRuntimeDirectory.h"

namespace vellumora::test {

PrivateRuntimeDirectory::PrivateRuntimeDirectory()
{
    if (m_directory.isValid()) {
        qputenv("XDG_RUNTIME_DIR", m_directory.path().toLocal8Bit());
    }
}

PrivateRuntimeDirectory::~PrivateRuntimeDirectory()
{
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace vellumora::test
