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

// An open connection to a database: read-only to a dictionary, or writable to the user's history.
// Move-only; the connection closes when the object goes. Used from one thread at a time.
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
        // `resultCode`: SQLite's extended result code, 0 where SQLite gave none.
        QueryError(QString operation, QString sqliteMessage, int resultCode = 0);

        [[nodiscard]] const QString& operation() const noexcept { return m_operation; }
        [[nodiscard]] const QString& sqliteMessage() const noexcept { return m_sqliteMessage; }
        // SQLite's primary result code (SQLITE_FULL, SQLITE_NOTADB…), so that the caller can tell
        // a damaged file from a full disk; 0 where SQLite gave none.
        [[nodiscard]] int primaryResultCode() const noexcept { return m_resultCode & 0xff; }
        // "<operation> failed: <sqliteMessage>"
        [[nodiscard]] QString description() const;
        [[nodiscard]] const char* what() const noexcept override { return m_what.constData(); }

    private:
        QString m_operation;
        QString m_sqliteMessage;
        int m_resultCode = 0;
        QByteArray m_what;
    };

    // Opens the file at `path` read-only, creating nothing. Returns the connection, or why
    // SQLite could not open it ("SQLite could not open <path> read-only: <message>."). Never
    // throws.
    static std::variant<SQLiteDatabase, QString> openReadOnly(const QString& path);

    // Opens the file at `path` for reading and writing, creating it when it does not exist.
    // SQLite reads nothing yet: a file that is not a database fails the first statement. A file
    // the process may only read opens read-only (see isReadOnly()). Never throws.
    static std::variant<SQLiteDatabase, QueryError> openForWriting(const QString& path);

    // Whether the connection can only read, as SQLite opens a file it may not write.
    [[nodiscard]] bool isReadOnly() const;

    // Runs the statement as fetchRows does, ignoring any row. Throws QueryError.
    void execute(const Statement& statement) const;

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
