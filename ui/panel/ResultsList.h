#pragma once

#include "ui/panel/ResultRow.h"

#include <QListView>
#include <optional>

class QVariantAnimation;

namespace vellumora {
class LookupViewModel;
}

namespace vellumora::panel {

class ResultRowDelegate;
class ResultsModel;

// The scrolling list of results. Rows are painted on demand, at fixed heights. A click on a
// translation copies it and a click on a row's "Copy" copies the whole entry; clicks never move
// the selection, which the keyboard owns. When the selection changes, the list scrolls the
// selected row to its vertical centre.
class ResultsList final : public QListView {
    Q_OBJECT

public:
    static constexpr int scrollDuration = 100; // milliseconds

    explicit ResultsList(LookupViewModel& model, QWidget* parent = nullptr);

    [[nodiscard]] ResultsModel& resultsModel() const noexcept { return *m_results; }
    // The row as it is painted now, in viewport coordinates.
    [[nodiscard]] ResultRowLayout rowLayout(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Target {
        int row = -1;
        ResultRowLayout::Hit hit;
        friend bool operator==(const Target& left, const Target& right)
        {
            return left.row == right.row && left.hit.kind == right.hit.kind &&
                   left.hit.translationIndex == right.hit.translationIndex;
        }
    };

    // The row whose rounded rectangle holds `point`, and what in it the point is on.
    [[nodiscard]] std::optional<Target> targetAt(QPoint point) const;
    void scrollToSelection();

    LookupViewModel& m_model;
    ResultsModel* m_results;
    ResultRowDelegate* m_delegate;
    QVariantAnimation* m_scroll;
    std::optional<Target> m_pressed;
};

} // namespace vellumora::panel
