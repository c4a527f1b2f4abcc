#pragma once

#include "history/CardExport.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vellumora {
class WordHistory;
}

namespace vellumora::wordlist {

class WordListFilter;
class WordListModel;

// Where the user chose to export to, and in which format.
struct ExportDestination {
    QString path;
    CardExportFormat format = CardExportFormat::anki;
};

// Asks the user where to export; nothing when the user cancelled.
using ExportDestinationChooser = std::function<std::optional<ExportDestination>(QWidget& parent)>;

// The word list window's content: the starred words and the history in one table (star, word,
// direction, translations, count, last lookup) that sorts by any column, a filter field, a
// switch to the starred words only, and buttons to star or unstar, remove and export the rows
// shown. Delete removes the selected rows too. It follows the history's changes. The outcome of
// an export, or why the history cannot be used, shows in a line below the table.
class WordListView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{560, 420};

    // `history` must outlive the view. Without a chooser a file dialog asks.
    explicit WordListView(WordHistory& history, ExportDestinationChooser chooser = nullptr,
                          QWidget* parent = nullptr);

    // Reads the words again from the history; the table follows once they arrive.
    void reload();
    // Exports the rows shown, in the order shown, to a file the chooser names.
    void exportShown();
    // Takes the selected rows off the history and the word list.
    void removeSelected();
    // Stars the selected rows, or unstars them all when all are starred.
    void toggleStarOfSelected();

    [[nodiscard]] QLineEdit& filterField() const noexcept { return *m_filter; }
    [[nodiscard]] QCheckBox& starredOnlySwitch() const noexcept { return *m_starredOnly; }
    [[nodiscard]] QTableView& table() const noexcept { return *m_table; }
    [[nodiscard]] QPushButton& starButton() const noexcept { return *m_starButton; }
    [[nodiscard]] QPushButton& removeButton() const noexcept { return *m_removeButton; }
    [[nodiscard]] QPushButton& exportButton() const noexcept { return *m_exportButton; }
    [[nodiscard]] QLabel& messageLine() const noexcept { return *m_message; }

signals:
    // The table shows the history's words as they were last read.
    void reloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entries of the selected rows, in the order shown.
    [[nodiscard]] QList<WordListEntry> selectedEntries() const;
    [[nodiscard]] QList<WordListEntry> shownEntries() const;
    void showMessage(const QString& text, bool isError);
    void updateAvailability();
    void updateButtons();

    WordHistory& m_history;
    const ExportDestinationChooser m_chooser;
    WordListModel* const m_model;
    WordListFilter* const m_filterModel;
    QLineEdit* const m_filter;
    QCheckBox* const m_starredOnly;
    QTableView* const m_table;
    QPushButton* const m_starButton;
    QPushButton* const m_removeButton;
    QPushButton* const m_exportButton;
    QLabel* const m_message;
    QLabel* const m_unavailable;
    // Counts the reads asked for, so that only the latest one's answer is shown.
    quint64 m_readGeneration = 0;
};

} // namespace vellumora::wordlist
