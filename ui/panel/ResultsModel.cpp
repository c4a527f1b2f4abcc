/*
 * Presents the view model's results as a flat list and combines each with its selection, hover,
 * copy and star state. The entries are those taken at the last resultsChanged, while selection and
 * copy state are read from the view model whenever row is called. State changes therefore only
 * need a repaint signal, but new results need a full model reset.
 */
#include "ui/panel/ResultsModel.h"

#include "lookup/LookupViewModel.h"

namespace vellumora::panel {

ResultsModel::ResultsModel(LookupViewModel& model, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_results(model.results())
{
    connect(&m_model, &LookupViewModel::resultsChanged, this, &ResultsModel::takeResults);
    connect(&m_model, &LookupViewModel::selectedResultIDChanged, this, &ResultsModel::repaintAll);
    connect(&m_model, &LookupViewModel::lastCopiedChanged, this, &ResultsModel::repaintAll);
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children, so a valid parent yields 0.
    return parent.isValid() ? 0 : static_cast<int>(m_results.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size()) {
        return {};
    }
    // The painted row comes from row(), not from here; these roles give Qt the headword as plain
    // text.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return m_results[index.row()].headword;
    }
    return {};
}

ResultRow ResultsModel::row(int row) const
{
    // There is no range check, so callers must pass a row below rowCount().
    const LookupResult& entry = m_results[row];
    // Without a selection or a hovered row, the empty optional equals no id and no row number. The
    // star test is checked first because calling an empty std::function throws.
    return {entry, m_model.selectedResultID() == entry.id(), m_hoveredRow == row,
            m_model.lastCopied(), m_isStarred && m_isStarred(entry)};
}

std::optional<int> ResultsModel::rowOf(const QString& id) const
{
    for (int row = 0; row < m_results.size(); ++row) {
        if (m_results[row].id() == id) {
            return row;
        }
    }
    return std::nullopt;
}

void ResultsModel::setHoveredRow(std::optional<int> row)
{
    if (row == m_hoveredRow) {
        return;
    }
    const std::optional<int> previous = m_hoveredRow;
    m_hoveredRow = row;
    // Moving from row 2 to row 4 repaints just those two; an empty side, on entering or leaving
    // the list, is skipped.
    for (const std::optional<int>& changed : {previous, row}) {
        if (changed && *changed < m_results.size()) {
            emit dataChanged(index(*changed), index(*changed));
        }
    }
}

void ResultsModel::setStarredTest(std::function<bool(const LookupResult&)> isStarred)
{
    // The test runs anew on each row() call; an empty function removes the stars.
    m_isStarred = std::move(isStarred);
    repaintAll();
}

void ResultsModel::takeResults()
{
    beginResetModel();
    m_results = m_model.results();
    // The old row number would point at an unrelated entry in the new list.
    m_hoveredRow.reset();
    endResetModel();
}

void ResultsModel::repaintAll()
{
    // An empty list has no first or last index to report.
    if (!m_results.isEmpty()) {
        emit dataChanged(index(0), index(static_cast<int>(m_results.size()) - 1));
    }
}

} // namespace vellumora::panel
