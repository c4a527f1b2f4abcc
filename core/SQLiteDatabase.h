#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace vellumora {

// An open, read-only connection to a dictionary database. Move-only; the connection closes
// when the object goes. Used from one thread at a time.
class SQLiteDatabase {
public:
    // One row of the `lookup` table: the five columns every statement selects, in order.
    struct Row {
        QString lang;
        QString headword;
        QString transList;
        std::optional<double> maxScore;
        std::optional<double> relImportance;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // A statement that could not be prepared or stepped.
    class QueryError : public std::exception {
    public:
        QueryError(QString operation, QString sqliteMessage);

        [[nodiscard]] const QString& operation() const noexcept { return m_operation; }
        [[nodiscard]] const QString& sqliteMessage() const noexcept { return m_sqliteMessage; }
        // "<operation> failed: <sqliteMessage>"
        [[nodiscard]] QString description() const;
        [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

    private:
        QString m_operation;
        QString m_sqliteMessage;
        QByteArray m_what;
    };

    // Binds a prepared statement's parameters before its first step.
    using Binder = std::function<void(sqlite3_stmt*)>;

    explicit SQLiteDatabase(sqlite3* handle) noexcept;

    // Prepares `sql`, binds it, steps it to the end and finalises it, returning every row in the
    // order SQLite delivers them. Throws QueryError; no statement stays open either way.
    std::vector<Row> fetchRows(const QString& sql, const Binder& bind = {}) const;

    // Runs `sql` as fetchRows does and returns the first column of its first row as an integer,
    // or none when it returns no row. Throws QueryError.
    std::optional<qint64> fetchInteger(const QString& sql, const Binder& bind = {}) const;

    // Runs `sql` as fetchRows does and returns every row as the texts of its columns. Throws
    // QueryError.
    std::vector<QStringList> fetchTexts(const QString& sql, const Binder& bind = {}) const;

private:
    // Prepares, binds and steps `sql`, calling `onRow` for each row until it returns false or the
    // rows end. Throws QueryError.
    void run(const QString& sql, const Binder& bind,
             const std::function<bool(sqlite3_stmt*)>& onRow) const;

    struct Closer {
        void operator()(sqlite3* handle) const noexcept { sqlite3_close_v2(handle); }
    };
    std::unique_ptr<sqlite3, Closer> m_handle;
};

// Opens the database at `path` read-only and checks that it has a usable `lookup` table.
// Returns the open database, or the reason why it cannot be used. Never throws.
std::variant<SQLiteDatabase, QString> openDatabase(const QString& path);

// How a statement is named in errors: its first 60 user-perceived characters, then "…".
QString statementLabel(const QString& sql);

// The translations held in one `trans_list` text: split at "|", each piece trimmed, empty
// pieces dropped, order and duplicates kept.
QStringList splitTranslations(const QString& transList);

// Binds text with its explicit UTF-8 length, so that a text holding U+0000 is bound whole.
void bindText(sqlite3_stmt* statement, int index, const QString& text);

} // namespace vellumora
