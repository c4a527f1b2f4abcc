#pragma once

#include "ui/panel/ResultRow.h"

#include <QAbstractListModel>
#include <functional>
#include <optional>

namespace vellumora {
class LookupViewModel;
}

namespace vellumora::panel {

// The lookup model's results as list rows, with what each row shows besides its entry: the
// keyboard selection, the row under the pointer and the confirmation of the last copy. A new
// result list replaces all rows; a change of selection or confirmation repaints the rows only.
class ResultsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ResultsModel(LookupViewModel& model, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // The headword, for display and accessibility.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    [[nodiscard]] ResultRow row(int row) const;
    [[nodiscard]] const LookupResult& result(int row) const { return m_results[row]; }
    // The row of the result with `id`, if it is listed.
    [[nodiscard]] std::optional<int> rowOf(const QString& id) const;

    // The row under the pointer, or none.
    void setHoveredRow(std::optional<int> row);

    // Answers which entries are on the word list; none are without it.
    void setStarredTest(std::function<bool(const LookupResult&)> isStarred);
    // Repaints every row, for a change that the rows' data does not show, such as a star.
    void repaintAll();

private:
    void takeResults();

    LookupViewModel& m_model;
    QList<LookupResult> m_results;
    std::optional<int> m_hoveredRow;
    std::function<bool(const LookupResult&)> m_isStarred;
};

} // namespace vellumora::panel
