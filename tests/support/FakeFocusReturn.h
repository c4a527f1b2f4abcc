#pragma once

#include "platform/desktop/FocusReturn.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace vellumora::test {

// A focus return that writes what it is asked, and whether the panel showed at that moment, to
// a shared log: "remember while hidden", "give back while hidden".
class FakeFocusReturn final : public FocusReturn {
public:
    FakeFocusReturn(std::shared_ptr<QStringList> log, std::function<bool()> panelIsVisible);

    void remember() override;
    void giveBack() override;

private:
    void note(const QString& call);

    std::shared_ptr<QStringList> m_log;
    std::function<bool()> m_panelIsVisible;
};

} // namespace vellumora::test
