/*
 * Turns the history's entries into table cells and narrows them to the rows the user asks for.
 * WordListModel holds the entries and answers by role, with display text kept apart from sort
 * values. WordListFilter sits on top as a proxy: it sorts by the model's sort role but filters on
 * the entries themselves, not on the cell texts. Row numbers of the two therefore differ, and an
 * index from the proxy must be mapped to the source before it is used with entry.
 */
#include "ui/wordlist/WordListModel.h"

#include "core/TranslationText.h"
#include "ui/panel/PanelStyle.h"
#include "ui/panel/ResultRow.h"

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <utility>

namespace vellumora::wordlist {

namespace {

// How many translations a row shows; the rest are in the panel.
constexpr int shownTranslations = 3;

// The count is capped at the list's size because first must not be asked for more than there is.
// Five translations give the first three as "a; b; c"; a single one gives "a" with no separator;
// none give an empty string.
QString translationsText(const WordListEntry& entry)
{
    QStringList shown;
    for (const QString& translation : entry.translations.first(
             std::min<qsizetype>(shownTranslations, entry.translations.size()))) {
        shown.append(plainTranslation(translation));
    }
    return shown.join(QStringLiteral("; "));
}

} // namespace

WordListModel::WordListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int WordListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int WordListModel::columnCount(const QModelIndex& parent) const
{
    // The last enumerator doubles as the number of columns, so a new column has to be added before
    // it.
    return parent.isValid() ? 0 : Column::columns;
}

QVariant WordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const WordListEntry& entry = m_entries[index.row()];
    // Counts and times are returned as values, not as text: as text, 10 would sort before 9, and
    // dates would sort by their local notation. The text columns sort by their case-folded display
    // text, so "apple" and "Apple" compare equal.
    if (role == sortRole) {
        switch (index.column()) {
        case Column::starred: return entry.starred;
        case Column::lookups: return entry.lookupCount;
        case Column::lastLookedUp: return entry.lastLookedUp;
        default: return data(index, Qt::DisplayRole).toString().toCaseFolded();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return index.column() == Column::lookups ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant();
    }
    // The star in the colour the panel's rows give it.
    if (role == Qt::ForegroundRole && index.column() == Column::starred) {
        return panel::style::starColor(QApplication::palette());
    }
    if (role == Qt::AccessibleTextRole && index.column() == Column::starred) {
        return entry.starred ? tr("Starred") : tr("Not starred");
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Column::starred: return entry.starred ? QStringLiteral("★") : QString();
    case Column::word: return entry.headword;
    case Column::direction: return panel::directionLabel(entry.lang);
    case Column::translations: return translationsText(entry);
    case Column::lookups: return entry.lookupCount;
    case Column::lastLookedUp:
        // An entry without a valid time shows an empty cell.
        return entry.lastLookedUp.isValid()
                   ? QLocale().toString(entry.lastLookedUp.toLocalTime(), QLocale::ShortFormat)
                   : QString();
    default: return {};
    }
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::ToolTipRole && section == Column::starred) {
        return tr("Starred words are on the word list (Ctrl+S in the panel)");
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Column::starred: return QStringLiteral("★");
    case Column::word: return tr("Word");
    case Column::direction: return tr("Direction");
    case Column::translations: return tr("Translations");
    case Column::lookups: return tr("Lookups");
    case Column::lastLookedUp: return tr("Last looked up");
    default: return {};
    }
}

void WordListModel::setEntries(QList<WordListEntry> entries)
{
    // The reset tells the proxy and the views to drop their indexes and selection, so a caller
    // that wants to keep a selection must save it first.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

WordListFilter::WordListFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(WordListModel::sortRole);
    // Keeps the chosen order in force when setEntries replaces the rows.
    setDynamicSortFilter(true);
}

void WordListFilter::setText(const QString& text)
{
    // Outer spaces do not count, so typing a space after "cat" leaves the filter as it is and
    // skips another pass over the rows.
    const QString trimmed = text.trimmed();
    if (trimmed == m_text) {
        return;
    }
    m_text = trimmed;
    invalidateRowsFilter();
}

void WordListFilter::setStarredOnly(bool starredOnly)
{
    if (starredOnly == m_starredOnly) {
        return;
    }
    m_starredOnly = starredOnly;
    invalidateRowsFilter();
}

bool WordListFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // The cast relies on the source model being a WordListModel; no other model may be set on this
    // proxy.
    const auto* const words = static_cast<const WordListModel*>(sourceModel());
    const WordListEntry& entry = words->entry(sourceRow);
    if (m_starredOnly && !entry.starred) {
        return false;
    }
    if (m_text.isEmpty()) {
        return true;
    }
    const auto holds = [this](const QString& text) {
        return text.contains(m_text, Qt::CaseInsensitive);
    };
    // The last query has no column, and all translations are searched although a row shows three,
    // so a row can match on text that is not visible in it.
    return holds(entry.headword) || holds(entry.lastQuery) ||
           std::any_of(entry.translations.begin(), entry.translations.end(), holds);
}

} // namespace vellumora::wordlist
