/*
 * Shows the history's words in a filtered, sorted table and carries out starring, removing and
 * exporting. Data flows one way: the view asks the history for its entries, the answer fills the
 * model, and the table shows that through the filter proxy. User actions change the history, not
 * the model, and the table catches up when the history's changed signal triggers a reload. Since
 * the table works with proxy rows, every path back to an entry maps the row to the source first.
 */
#include "ui/wordlist/WordListView.h"

#include "history/WordHistory.h"
#include "ui/settings/SettingsStyle.h"
#include "ui/wordlist/WordListModel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace vellumora::wordlist {

namespace {

constexpr int padding = 24;
constexpr int spacing = 10;

std::optional<ExportDestination> askForDestination(QWidget& parent)
{
    const QString anki = WordListView::tr("Anki cards (*.txt)");
    const QString csv = WordListView::tr("CSV spreadsheet (*.csv)");
    QString filter = anki;
    const QString home = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(
        &parent, WordListView::tr("Export Word List"),
        QDir(home.isEmpty() ? QDir::homePath() : home)
            .filePath(WordListView::tr("Vellumora words") + QStringLiteral(".txt")),
        anki + QStringLiteral(";;") + csv, &filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // A name that says its kind wins over the filter left as it was.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix decides if it is csv or txt, otherwise the filter does. With the CSV filter,
    // "words.txt" becomes Anki cards while "words.md" and "words" become CSV; with the Anki
    // filter, "words.CSV" is still CSV because the suffix was lowered.
    const CardExportFormat format =
        suffix == QLatin1String("csv") || (suffix != QLatin1String("txt") && filter == csv)
            ? CardExportFormat::csv
            : CardExportFormat::anki;
    // Only a name without any suffix gets one, so "words" turns into "words.csv" or "words.txt"
    // but "words.md" keeps its name.
    if (suffix.isEmpty()) {
        path += format == CardExportFormat::csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    }
    return ExportDestination{path, format};
}

QPushButton* makeButton(const QString& title)
{
    auto* const button = new QPushButton(title);
    button->setAutoDefault(false);
    // A minimum and not a fixed size, because updateButtons changes the star button's text to the
    // longer "Unstar" and the button must be able to grow.
    button->setMinimumSize(button->sizeHint() + settings::style::buttonPadding);
    return button;
}

} // namespace

WordListView::WordListView(WordHistory& history, ExportDestinationChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_chooser(chooser ? std::move(chooser) : ExportDestinationChooser(askForDestination))
    , m_model(new WordListModel(this))
    , m_filterModel(new WordListFilter(this))
    , m_filter(new QLineEdit)
    , m_starredOnly(new QCheckBox(tr("Starred only")))
    , m_table(new QTableView)
    , m_starButton(makeButton(tr("Star")))
    , m_removeButton(makeButton(tr("Remove")))
    , m_exportButton(makeButton(tr("Export…")))
    , m_message(new QLabel)
    , m_unavailable(new QLabel)
{
    auto* const heading = new QLabel(tr("Word List"));
    heading->setFont(settings::style::titleFont());
    auto* const explanation = new QLabel(
        tr("The words you looked up and the ones you starred with Ctrl+S in the panel. Export "
           "them as cards for Anki or as a spreadsheet."));
    explanation->setFont(settings::style::captionFont());
    explanation->setWordWrap(true);
    settings::style::makeSecondary(*explanation);

    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setAccessibleName(tr("Filter"));
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, m_filterModel, &WordListFilter::setText);
    connect(m_starredOnly, &QCheckBox::toggled, m_filterModel, &WordListFilter::setStarredOnly);

    m_filterModel->setSourceModel(m_model);
    // Setting the model creates the selection model and the header sections that the lines below
    // use, so it has to come before them.
    m_table->setModel(m_filterModel);
    m_table->setSortingEnabled(true);
    // The most recently looked up words come first until the user clicks another header.
    m_table->sortByColumn(WordListModel::lastLookedUp, Qt::DescendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of walking through its cells; otherwise the keyboard could not
    // get on to the buttons that follow in the tab order.
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns sized by the rows in view, not by thousands of rows at each filter or sort.
    m_table->horizontalHeader()->setResizeContentsPrecision(0);
    // Must follow the call that sets the mode of all sections, which would overwrite this one. The
    // translations take whatever width the other columns leave.
    m_table->horizontalHeader()->setSectionResizeMode(WordListModel::translations,
                                                      QHeaderView::Stretch);
    m_table->installEventFilter(this);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WordListView::updateButtons);
    // A model reset clears the selection without emitting selectionChanged, so the buttons need
    // this second trigger.
    connect(m_filterModel, &QAbstractItemModel::modelReset, this, &WordListView::updateButtons);

    connect(m_starButton, &QPushButton::clicked, this, &WordListView::toggleStarOfSelected);
    connect(m_removeButton, &QPushButton::clicked, this, &WordListView::removeSelected);
    connect(m_exportButton, &QPushButton::clicked, this, &WordListView::exportShown);

    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();
    m_unavailable->setWordWrap(true);
    m_unavailable->hide();
    m_unavailable->setStyleSheet(
        QStringLiteral("color: %1").arg(settings::style::errorColor(palette()).name()));

    auto* const filterRow = new QHBoxLayout;
    filterRow->setSpacing(spacing);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(m_starredOnly);

    auto* const buttons = new QHBoxLayout;
    buttons->setSpacing(spacing);
    buttons->addWidget(m_starButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    buttons->addWidget(m_exportButton);

    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addWidget(heading);
    column->addWidget(explanation);
    column->addWidget(m_unavailable);
    column->addLayout(filterRow);
    column->addWidget(m_table, 1);
    column->addLayout(buttons);
    column->addWidget(m_message);

    setTabOrder(m_filter, m_starredOnly);
    setTabOrder(m_starredOnly, m_table);
    setTabOrder(m_table, m_starButton);
    setTabOrder(m_starButton, m_removeButton);
    setTabOrder(m_removeButton, m_exportButton);
    setMinimumSize(minimumContentSize);

    connect(&m_history, &WordHistory::changed, this, &WordListView::reload);
    connect(&m_history, &WordHistory::availabilityChanged, this, &WordListView::updateAvailability);
    // The signals report later changes only, so the present state is read once here. This comes
    // after the layout has given the labels a parent: making a parentless label visible would open
    // it as a window of its own.
    updateAvailability();
    updateButtons();
    reload();
}

void WordListView::reload()
{
    // The answer may come after the view is gone or after a newer read was asked for. If reads 5
    // and 6 are both under way, the answer to 5 finds the counter at 6 and is dropped, so an old
    // list cannot replace a newer one. The QPointer covers the destroyed view and has to be tested
    // first.
    const quint64 generation = ++m_readGeneration;
    m_history.entries([view = QPointer(this), generation](QList<WordListEntry> entries) {
        if (view.isNull() || generation != view->m_readGeneration) {
            return;
        }
        // The rows the user selected stay selected across the change.
        const QList<WordListEntry> selected = view->selectedEntries();
        // The selection was copied out above because this call resets the model and with it the
        // selection.
        view->m_model->setEntries(std::move(entries));
        QItemSelection kept;
        // Entries are matched by id since their row numbers may have changed. A selected entry
        // that was removed or is now filtered out simply drops from the selection.
        for (int row = 0; row < view->m_filterModel->rowCount(); ++row) {
            const QString id =
                view->m_model
                    ->entry(
                        view->m_filterModel->mapToSource(view->m_filterModel->index(row, 0)).row())
                    .id();
            if (std::any_of(selected.begin(), selected.end(),
                            [&id](const WordListEntry& entry) { return entry.id() == id; })) {
                // Selects the row across all columns: selectedRows, on which selectedEntries
                // relies, reports only rows that are selected in full.
                kept.select(view->m_filterModel->index(row, 0),
                            view->m_filterModel->index(row, WordListModel::columns - 1));
            }
        }
        view->m_table->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
        view->updateButtons();
        emit view->reloaded();
    });
}

QList<WordListEntry> WordListView::selectedEntries() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    // The selection lists rows in no dependable order; picking row 5 and then row 2 must still
    // give 2, 5.
    std::sort(rows.begin(), rows.end());
    QList<WordListEntry> entries;
    for (const int row : rows) {
        entries.append(
            m_model->entry(m_filterModel->mapToSource(m_filterModel->index(row, 0)).row()));
    }
    return entries;
}

QList<WordListEntry> WordListView::shownEntries() const
{
    QList<WordListEntry> entries;
    entries.reserve(m_filterModel->rowCount());
    // Walks the proxy's rows, so the result has the filter and the current sorting applied.
    for (int row = 0; row < m_filterModel->rowCount(); ++row) {
        entries.append(
            m_model->entry(m_filterModel->mapToSource(m_filterModel->index(row, 0)).row()));
    }
    return entries;
}

void WordListView::removeSelected()
{
    // These are copies, so the loop is unaffected if a removal leads to a reload that replaces the
    // model's rows.
    const QList<WordListEntry> selected = selectedEntries();
    for (const WordListEntry& entry : selected) {
        m_history.remove(entry.id());
    }
}

void WordListView::toggleStarOfSelected()
{
    const QList<WordListEntry> selected = selectedEntries();
    // Decided once, before the first change, so that the whole selection gets the same state. With
    // one starred row and two unstarred ones all three end up starred, and a second call unstars
    // all three. An empty selection counts as all starred, but then the loop has nothing to do.
    const bool allStarred = std::all_of(selected.begin(), selected.end(),
                                        [](const WordListEntry& entry) { return entry.starred; });
    for (const WordListEntry& entry : selected) {
        m_history.setStarred(
            {entry.lang, entry.headword, entry.translations, std::nullopt, std::nullopt},
            !allStarred);
    }
}

void WordListView::exportShown()
{
    // Taken before the chooser runs: a reload while its dialog is open does not alter what is
    // exported.
    const QList<WordListEntry> entries = shownEntries();
    if (entries.isEmpty()) {
        showMessage(tr("There are no words to export."), true);
        return;
    }
    const std::optional<ExportDestination> destination = m_chooser(*this);
    // Cancelling leaves an earlier message in place.
    if (!destination) {
        return;
    }
    // Written whole or not at all: an existing file stays as it was when the writing fails.
    QSaveFile file(destination->path);
    const QByteArray content = exportCards(entries, destination->format);
    // The order matters: each step runs only if the one before succeeded, and a short write counts
    // as a failure. The target is replaced by commit alone; without it the temporary file is
    // discarded when file goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        showMessage(tr("Could not export to “%1”: %2.")
                        .arg(QDir::toNativeSeparators(destination->path), file.errorString()),
                    true);
        return;
    }
    showMessage(tr("Words exported to “%1”: %2.")
                    .arg(QDir::toNativeSeparators(destination->path))
                    .arg(entries.size()),
                false);
}

void WordListView::showMessage(const QString& text, bool isError)
{
    m_message->setText(text);
    // The empty style sheet takes away the error colour that an earlier failure may have left.
    m_message->setStyleSheet(
        isError ? QStringLiteral("color: %1").arg(settings::style::errorColor(palette()).name())
                : QString());
    m_message->show();
}

void WordListView::updateAvailability()
{
    const std::optional<QString> reason = m_history.unavailableReason();
    m_unavailable->setVisible(reason.has_value());
    if (reason) {
        m_unavailable->setText(tr("History unavailable: %1").arg(*reason));
    }
}

void WordListView::updateButtons()
{
    const bool hasSelection = m_table->selectionModel()->hasSelection();
    m_starButton->setEnabled(hasSelection);
    m_removeButton->setEnabled(hasSelection);
    const QList<WordListEntry> selected = selectedEntries();
    // The check for an empty list is needed because all_of is true for one, which would label the
    // disabled button "Unstar".
    const bool allStarred = !selected.isEmpty() &&
                            std::all_of(selected.begin(), selected.end(),
                                        [](const WordListEntry& entry) { return entry.starred; });
    m_starButton->setText(allStarred ? tr("Unstar") : tr("Star"));
}

// Sees the key presses of the filter field and the table before they do; returning true keeps a
// key from the widget. Delete, Backspace and Ctrl+S act only in the table, so in the filter field
// Backspace still edits the text.
bool WordListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* const key = static_cast<QKeyEvent*>(event);
    // Down from the filter goes to the rows it left.
    if (watched == m_filter && key->key() == Qt::Key_Down && m_filterModel->rowCount() > 0) {
        m_table->setFocus(Qt::TabFocusReason);
        // An existing selection is kept; the first row is picked only when there is none, so that
        // the action keys have something to work on.
        if (!m_table->selectionModel()->hasSelection()) {
            m_table->selectRow(0);
        }
        return true;
    }
    // With a modifier held, as in Shift+Delete, the key is passed on and nothing is removed.
    if (watched == m_table && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
        key->modifiers() == Qt::NoModifier) {
        removeSelected();
        return true;
    }
    if (watched == m_table && key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
        toggleStarOfSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vellumora::wordlist
