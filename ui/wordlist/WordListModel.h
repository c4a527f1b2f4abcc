#pragma once

#include "history/WordHistory.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>

namespace vellumora::wordlist {

// The words of the history as table rows: the star, the word, its direction, its first
// translations, how often it was looked up and when last. Display texts for the eye; the sort
// role holds the values to sort by (a Boolean, a count, a time).
class WordListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { starred, word, direction, translations, lookups, lastLookedUp, columns };
    static constexpr int sortRole = Qt::UserRole;

    explicit WordListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    // Replaces every row.
    void setEntries(QList<WordListEntry> entries);
    [[nodiscard]] const QList<WordListEntry>& entries() const noexcept { return m_entries; }
    [[nodiscard]] const WordListEntry& entry(int row) const { return m_entries[row]; }

private:
    QList<WordListEntry> m_entries;
};

// Keeps the rows whose word, translations or last query hold the filter text (ignoring case),
// and only the starred ones when asked to.
class WordListFilter final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit WordListFilter(QObject* parent = nullptr);

    void setText(const QString& text);
    void setStarredOnly(bool starredOnly);

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow,
                                        const QModelIndex& sourceParent) const override;

private:
    QString m_text;
    bool m_starredOnly = false;
};

} // namespace vellumora::wordlist
