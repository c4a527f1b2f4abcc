/*
 * Connects the list's mouse input and scrolling to the lookup view model. A press remembers the
 * target under the pointer, and a release on that same target asks the view model to copy. Moves
 * only update the hovered row in ResultsModel. Selection flows the other way: the view model
 * announces a change, and the list animates its hidden scroll bar to centre that row.
 */
#include "ui/panel/ResultsList.h"

#include "lookup/LookupViewModel.h"
#include "ui/panel/ResultRowDelegate.h"
#include "ui/panel/ResultsModel.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vellumora::panel {

// The delegate's initialiser dereferences m_results, so that member must stay declared before
// m_delegate.
ResultsList::ResultsList(LookupViewModel& model, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_results(new ResultsModel(model, this))
    , m_delegate(new ResultRowDelegate(*m_results, this))
    , m_scroll(new QVariantAnimation(this))
{
    setModel(m_results);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hidden bars still hold the scroll position and range, which scrollToSelection reads and the
    // animation drives.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection lives in the view model; Qt's own would let clicks make a second one.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The search field keeps the keyboard while the list is clicked.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);

    m_scroll->setDuration(scrollDuration);
    m_scroll->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    connect(&m_model, &LookupViewModel::selectedResultIDChanged, this,
            &ResultsList::scrollToSelection);
}

ResultRowLayout ResultsList::rowLayout(int row) const
{
    return m_delegate->layout(visualRect(m_results->index(row)), row);
}

std::optional<ResultsList::Target> ResultsList::targetAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return std::nullopt;
    }
    const ResultRowLayout layout = rowLayout(index.row());
    // The slot that indexAt finds includes padding and spacing, where a point belongs to no row.
    if (!layout.card.contains(point)) {
        return std::nullopt;
    }
    return Target{index.row(), layout.hitAt(point)};
}

void ResultsList::mousePressEvent(QMouseEvent* event)
{
    // Cleared for every button, so pressing another button cancels a pending left click.
    m_pressed.reset();
    if (event->button() == Qt::LeftButton) {
        m_pressed = targetAt(event->position().toPoint());
    }
    event->accept();
}

void ResultsList::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Taking the target out lets one press lead to at most one copy.
    const std::optional<Target> pressed = std::exchange(m_pressed, std::nullopt);
    // Row, kind and translation index must all agree: pressing translation 0 and releasing on
    // translation 1 copies nothing.
    if (event->button() != Qt::LeftButton || !pressed ||
        targetAt(event->position().toPoint()) != pressed) {
        return;
    }
    // A copy made from a row of the list being replaced would name a result no longer shown.
    const LookupResult result = m_results->result(pressed->row);
    switch (pressed->hit.kind) {
    case ResultRowLayout::Hit::Kind::action: m_model.copyResult(result); break;
    case ResultRowLayout::Hit::Kind::translation:
        m_model.copyTranslation(pressed->hit.translationIndex, result);
        break;
    case ResultRowLayout::Hit::Kind::nothing: break;
    }
}

// Qt delivers the second press of a double click as this event instead of a press, so the
// following release would otherwise find no target.
void ResultsList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click copies again, as a second single click would.
    mousePressEvent(event);
}

void ResultsList::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const std::optional<Target> target = targetAt(event->position().toPoint());
    m_results->setHoveredRow(target ? std::optional<int>(target->row) : std::nullopt);
}

void ResultsList::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    m_results->setHoveredRow(std::nullopt);
}

void ResultsList::scrollToSelection()
{
    const std::optional<QString> id = m_model.selectedResultID();
    if (!id) {
        return;
    }
    // The selected id may not be among the rows this model holds; the list then stays where it is.
    const std::optional<int> row = m_results->rowOf(*id);
    if (!row) {
        return;
    }
    // The rows of a list that has just arrived are laid out only now.
    executeDelayedItemsLayout();
    const QRectF card = m_delegate->cardRect(visualRect(m_results->index(*row)), *row);
    QScrollBar* const bar = verticalScrollBar();
    // The card is in viewport coordinates, so the bar's value is added to get a scroll position.
    // With the bar at 100, a card centre at 250 and a viewport 300 high, the target is 100 + 250 -
    // 150 = 200.
    const qreal centred = bar->value() + card.center().y() - viewport()->height() / 2.0;
    // Rows near either end cannot reach the centre: a target of -40 becomes the minimum, 0.
    const int target =
        std::clamp(static_cast<int>(std::lround(centred)), bar->minimum(), bar->maximum());
    // Starts from the bar's present value, so a selection change during a scroll carries on from
    // there without a jump.
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

} // namespace vellumora::panel
