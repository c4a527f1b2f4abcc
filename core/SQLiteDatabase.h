#pragma once

#include "core/Statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The connection's type, which only the wrapper's own code sees.
struct sqlite3;
struct sqlite3_stmt;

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

    // Opens the file at `path` read-only, creating nothing. Returns the connection, or why
    // SQLite could not open it ("SQLite could not open <path> read-only: <message>."). Never
    // throws.
    static std::variant<SQLiteDatabase, QString> openReadOnly(const QString& path);

    // Prepares the statement, binds its values, steps it to the end and finalises it, returning
    // every row in the order SQLite delivers them. Throws QueryError; no statement stays open
    // either way.
    std::vector<Row> fetchRows(const Statement& statement) const;

    // Runs the statement as fetchRows does and returns the first column of its first row as an
    // integer, or none when it returns no row. Throws QueryError.
    std::optional<qint64> fetchInteger(const Statement& statement) const;

    // Runs the statement as fetchRows does and returns every row as the texts of its columns.
    // Throws QueryError.
    std::vector<QStringList> fetchTexts(const Statement& statement) const;

private:
    explicit SQLiteDatabase(sqlite3* handle) noexcept;

    // Prepares, binds and steps the statement, calling `onRow` for each row until it returns
    // false or the rows end. Throws QueryError.
    void run(const Statement& statement, const std::function<bool(sqlite3_stmt*)>& onRow) const;

    struct Closer {
        void operator()(sqlite3* handle) const noexcept;
    };
    std::unique_ptr<sqlite3, Closer> m_handle;
};

// How a statement is named in errors: its first 60 user-perceived characters, then "…".
QString statementLabel(const QString& sql);

} // namespace vellumora
