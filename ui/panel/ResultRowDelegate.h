#pragma once

#include "ui/panel/ResultRow.h"

#include <QAbstractItemDelegate>

namespace vellumora::panel {

class ResultsModel;

// Paints the rows of the results list. Each item is a row's slot: the row's fixed height plus
// the list's padding above the first row and below the last, and the spacing above the others;
// the row's rounded rectangle sits inside it.
class ResultRowDelegate final : public QAbstractItemDelegate {
    Q_OBJECT

public:
    explicit ResultRowDelegate(const ResultsModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;

    // The row's rounded rectangle within its slot `slot`.
    [[nodiscard]] QRectF cardRect(const QRect& slot, int row) const;
    [[nodiscard]] ResultRowLayout layout(const QRect& slot, int row) const;

private:
    const ResultsModel& m_model;
    ResultRowFonts m_fonts;
};

} // namespace vellumora::panel
