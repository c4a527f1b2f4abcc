/*
 * Builds the card from a search row, a divider and a stack that holds either the results or a
 * message, and paints the rounded background beneath them. Input from the field and the gear goes
 * to the model, to the history or out as signals. Changes in the model come back through
 * `scheduleRender`, which folds several into one queued `render`. That shows the parts the phase
 * calls for and emits the height they need, though not before the view has first been shown. The
 * history may be null, and the star and recent-lookup handling is then left out.
 */
#include "ui/panel/PanelRootView.h"

#include "lookup/LookupHistory.h"
#include "lookup/LookupViewModel.h"
#include "ui/panel/EmptyStateView.h"
#include "ui/panel/GearButton.h"
#include "ui/panel/PanelHeight.h"
#include "ui/panel/PanelIcons.h"
#include "ui/panel/PanelMetrics.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/ResultsList.h"
#include "ui/panel/ResultsModel.h"
#include "ui/panel/SearchField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

namespace vellumora::panel {

namespace {

constexpr int searchRowPadding = 18;
constexpr int searchRowSpacing = 10;

// The magnifying glass at the start of the search row.
class SearchSymbol final : public QWidget {
public:
    explicit SearchSymbol(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor color = style::primaryLabel(palette());
        color.setAlphaF(0.5F);
        icons::paintMagnifyingGlass(painter, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), color,
                                    1.5);
    }
};

// The hairline between the search row and the content.
class Divider final : public QWidget {
public:
    // The difference of the two metrics, 57 - 56 = 1, keeps the laid-out height equal to what
    // `desiredHeight` counts for the row and divider.
    Divider() { setFixedHeight(static_cast<int>(searchRowWithDividerHeight - searchRowHeight)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), style::hairline(palette()));
    }
};

} // namespace

// The child widgets start without a parent and get one when the layouts and the stack below take
// them in, so each has to be added to be deleted with the view. The model and the history are used
// for as long as the view lives and must outlive it.
PanelRootView::PanelRootView(LookupViewModel& model, LookupHistory* history, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_history(history)
    , m_field(new SearchField(model))
    , m_gear(new GearButton)
    , m_divider(new Divider)
    , m_content(new QStackedWidget)
    , m_resultsPage(new QWidget)
    , m_suggestionHeader(new QLabel)
    , m_results(new ResultsList(model))
    , m_emptyState(new EmptyStateView(model))
{
    m_field->onMoveUp = [this] { m_model.moveSelectionUp(); };
    m_field->onMoveDown = [this] {
        // While idle with a blank query, Down asks the history for its recent entries; in any
        // other state, or without a history, it moves the selection.
        if (m_history != nullptr && m_model.phase().kind() == Phase::Kind::idle &&
            m_model.query().trimmed().isEmpty()) {
            m_history->showRecent();
            return;
        }
        m_model.moveSelectionDown();
    };
    m_field->onConfirm = [this] { m_model.confirmSelection(); };
    m_field->onOpenSettings = [this] { emit settingsRequested(); };
    // This copies the handler, so it has to come after the assignment above; replacing the field's
    // handler later would not change the gear's.
    m_gear->onClick = m_field->onOpenSettings;
    m_field->onOpenWordList = [this] { emit wordListRequested(); };
    if (m_history != nullptr) {
        m_field->onToggleStar = [this] { m_history->toggleStarOfSelection(); };
        m_results->resultsModel().setStarredTest(
            [this](const LookupResult& result) { return m_history->isStarred(result); });
        // A changed star alters what the test above returns for rows already on show, so they have
        // to be painted again.
        connect(m_history, &LookupHistory::starsChanged, &m_results->resultsModel(),
                &ResultsModel::repaintAll);
    }

    auto* const searchRow = new QWidget;
    searchRow->setFixedHeight(static_cast<int>(searchRowHeight));
    auto* const rowLayout = new QHBoxLayout(searchRow);
    rowLayout->setContentsMargins(searchRowPadding, 0, searchRowPadding, 0);
    rowLayout->setSpacing(searchRowSpacing);
    rowLayout->addWidget(new SearchSymbol(searchRow));
    rowLayout->addWidget(m_field, 1);
    rowLayout->addWidget(m_gear);

    m_suggestionHeader->setFixedHeight(static_cast<int>(suggestionHeaderHeight));
    m_suggestionHeader->setContentsMargins(searchRowPadding, 0, searchRowPadding, 0);
    m_suggestionHeader->setFont(style::captionFont());
    m_suggestionHeader->setForegroundRole(QPalette::PlaceholderText);
    m_suggestionHeader->hide();
    auto* const resultsColumn = new QVBoxLayout(m_resultsPage);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(0);
    resultsColumn->addWidget(m_suggestionHeader);
    resultsColumn->addWidget(m_results, 1);

    m_content->addWidget(m_resultsPage);
    m_content->addWidget(m_emptyState);
    m_content->setMinimumHeight(0);

    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Together with the stack's zero minimum height, this keeps the layout from imposing a minimum
    // size on the view, whose height is set from outside.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->addWidget(searchRow);
    column->addWidget(m_divider);
    column->addWidget(m_content, 1);
    // Takes up any spare height while the stack is hidden, so that the search row stays at the
    // top.
    column->addStretch(0);

    // Focus given to the view as a whole lands in the field, ready for typing.
    setFocusProxy(m_field);
    connect(&m_model, &LookupViewModel::phaseChanged, this, &PanelRootView::scheduleRender);
    connect(&m_model, &LookupViewModel::resultsChanged, this, &PanelRootView::scheduleRender);
    render();
}

bool PanelRootView::showsContent() const
{
    return m_model.phase().kind() != Phase::Kind::idle;
}

// The phase and the results have separate signals and may change one after the other. The queued
// call runs once control is back in the event loop, so changes made in one go are seen together,
// and the flag drops the extra requests.
void PanelRootView::scheduleRender()
{
    if (m_renderScheduled) {
        return;
    }
    m_renderScheduled = true;
    QMetaObject::invokeMethod(this, &PanelRootView::render, Qt::QueuedConnection);
}

void PanelRootView::render()
{
    // Cleared first, so that a change arriving during this pass can schedule another.
    m_renderScheduled = false;
    const bool content = showsContent();
    m_divider->setVisible(content);
    m_content->setVisible(content);
    if (content) {
        m_content->setCurrentWidget(m_model.phase().kind() == Phase::Kind::results
                                        ? m_resultsPage
                                        : static_cast<QWidget*>(m_emptyState));
        const QString& misspelled = m_model.phase().suggestedFor();
        // `desiredHeight` adds the header's height on the same test of `suggestedFor`; if the two
        // disagreed, the list would get too little or too much room.
        m_suggestionHeader->setVisible(!misspelled.isEmpty());
        m_suggestionHeader->setText(tr("No entries for “%1”. Did you mean:").arg(misspelled));
    }
    // The constructor's pass ends here, when nothing can be connected to the signal yet;
    // `showEvent` makes the first pass that reports.
    if (!m_hasAppeared) {
        return;
    }
    const qreal height = desiredHeight(m_model.phase(), m_model.results());
    // Different results can need the same height: a list that grows beyond the cap stays at 420
    // and is not reported again.
    if (m_reportedHeight == height) {
        return;
    }
    m_reportedHeight = height;
    emit contentHeightChanged(height);
}

void PanelRootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_hasAppeared) {
        // Set before the call, since `render` would otherwise return without reporting. Later
        // showings need no pass of their own, because model changes schedule theirs even while the
        // view is hidden.
        m_hasAppeared = true;
        render();
    }
}

void PanelRootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();

    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cardCornerRadius, cardCornerRadius);
    painter.setClipPath(card);
    painter.fillPath(card, style::cardBackdrop(colors));
    // The tint goes over the backdrop, so the order of the two fills matters.
    painter.fillPath(card, style::cardTint(colors));

    // Drawn inside the edge: the shape inset by half the line's width, then stroked.
    QPainterPath border;
    border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardCornerRadius - 0.5,
                          cardCornerRadius - 0.5);
    painter.strokePath(border, QPen(style::hairline(colors), 1));
}

void PanelRootView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    // Reaches here only when the field does not have the focus: its shortcuts still apply.
    if (m_field->performKeyEquivalent(*event)) {
        event->accept();
        return;
    }
    // Reached when the field has not taken the key. Only Ctrl is tested, so further modifiers held
    // with it do not prevent the shortcut.
    if (event->key() == Qt::Key_Comma && event->modifiers().testFlag(Qt::ControlModifier)) {
        emit settingsRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelRootView::mousePressEvent(QMouseEvent* event)
{
    // The card's background moves the panel, as a title bar would.
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
        // The window system carries out the drag, which also works on Wayland, where an
        // application cannot position its own window.
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace vellumora::panel
