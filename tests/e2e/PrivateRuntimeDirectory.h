#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vellumora::test {

// A runtime folder of the test's own, made XDG_RUNTIME_DIR for the processes started while it
// lives, so that their single-instance sockets stay apart from every other instance on this
// machine. The variable is unset again when it goes.
class PrivateRuntimeDirectory {
public:
    PrivateRuntimeDirectory();
    PrivateRuntimeDirectory(const PrivateRuntimeDirectory&) = delete;
    PrivateRuntimeDirectory& operator=(const PrivateRuntimeDirectory&) = delete;
    ~PrivateRuntimeDirectory();

    [[nodiscard]] bool isValid() const { return m_directory.isValid(); }
    [[nodiscard]] QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
};

} // namespace vellumora::test
