#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QStringList>
#include <optional>

namespace vellumora::test {

// A clipboard in memory that records what was done to it and can be told to refuse writes.
class FakePasteboard final : public Pasteboard {
public:
    void clearContents() override;
    [[nodiscard]] bool setString(const QString& text) override;

    // What a paste would give now; none once cleared.
    [[nodiscard]] const std::optional<QString>& contents() const noexcept { return m_contents; }
    // Stands for what another application put there earlier.
    void setContents(const QString& text) { m_contents = text; }

    [[nodiscard]] int clearCount() const noexcept { return m_clearCount; }
    // Every text offered to the clipboard, refused or not.
    [[nodiscard]] const QStringList& offeredTexts() const noexcept { return m_offered; }

    // A refused write leaves the clipboard as it was and reports failure.
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }

private:
    std::optional<QString> m_contents;
    int m_clearCount = 0;
    QStringList m_offered;
    bool m_refusesWrites = false;
};

} // namespace vellumora::test
