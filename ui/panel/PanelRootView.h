#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QStackedWidget;

namespace vellumora {
class LookupHistory;
class LookupViewModel;
} // namespace vellumora

namespace vellumora::panel {

class EmptyStateView;
class GearButton;
class ResultsList;
class SearchField;

// Everything inside the lookup panel: the rounded translucent card, the search row (symbol,
// field, settings button) and, once something was looked up, a divider over the results list
// or the empty-state message. It works out the height the panel needs and reports it when it
// first shows and whenever it changes, never twice for one value. With the user's history, Down
// in the empty panel lists the recent lookups and Ctrl+S stars the selected entry, whose row then
// shows a star.
class PanelRootView final : public QWidget {
    Q_OBJECT

public:
    // `history`, which may be null, and `model` must outlive the view.
    explicit PanelRootView(LookupViewModel& model, LookupHistory* history = nullptr,
                           QWidget* parent = nullptr);

    [[nodiscard]] SearchField& searchField() const noexcept { return *m_field; }
    [[nodiscard]] GearButton& gearButton() const noexcept { return *m_gear; }
    [[nodiscard]] ResultsList& resultsList() const noexcept { return *m_results; }
    [[nodiscard]] EmptyStateView& emptyStateView() const noexcept { return *m_emptyState; }

signals:
    // Escape reached the view.
    void escapePressed();
    // Ctrl+Comma or the gear button.
    void settingsRequested();
    // Ctrl+L.
    void wordListRequested();
    // The height the panel needs now.
    void contentHeightChanged(qreal height);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Whether the divider and the content area show: whenever the phase is not idle.
    [[nodiscard]] bool showsContent() const;
    // Brings the view in step with the model once the model's current change is complete, so
    // that the parts of one change (new results, then their phase) give one height.
    void scheduleRender();
    void render();

    LookupViewModel& m_model;
    LookupHistory* const m_history;
    SearchField* m_field;
    GearButton* m_gear;
    QWidget* m_divider;
    QStackedWidget* m_content;
    QWidget* m_resultsPage;
    // "No entries for … Did you mean:" above suggestions.
    QLabel* m_suggestionHeader;
    ResultsList* m_results;
    EmptyStateView* m_emptyState;
    bool m_hasAppeared = false;
    bool m_renderScheduled = false;
    std::optional<qreal> m_reportedHeight;
};

} // namespace vellumora::panel
