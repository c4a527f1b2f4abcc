#pragma once

#include <QStringList>
#include <QWidget>

namespace vellumora {
class LookupViewModel;
}

namespace vellumora::panel {

// What the content area shows when a lookup found nothing, or when the dictionary cannot be
// used and why. It draws nothing in the other phases.
class EmptyStateView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int reasonLineLimit = 4;

    explicit EmptyStateView(LookupViewModel& model, QWidget* parent = nullptr);

    // The no-match sentence in full, with the trimmed query between typographic quotes; empty
    // unless nothing matched.
    [[nodiscard]] QString noMatchSentence() const;
    // The sentence as it fits on its one line.
    [[nodiscard]] QString displayedNoMatchSentence() const;

    // The lines of the unavailable message: the heading, the explanation and the reason, the
    // reason cut after its fourth line. Empty unless the dictionary is unavailable.
    [[nodiscard]] QString unavailableHeading() const;
    [[nodiscard]] QStringList displayedExplanationLines() const;
    [[nodiscard]] QStringList displayedReasonLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal noMatchTextWidth() const;
    void paintNoMatch(QPainter& painter) const;
    void paintUnavailable(QPainter& painter) const;

    LookupViewModel& m_model;
};

} // namespace vellumora::panel
