/*
 * Wraps a SQLite connection and runs statements on it. The fetching methods and `execute` go
 * through `run`, which prepares the text, binds the named values and steps through the rows,
 * handing each to a callback that reads its columns. Opening reports failure in the returned
 * variant, while running a statement throws `QueryError`. Column pointers are valid only until the
 * next step, so the callbacks copy what they need into Qt types.
 */
#include "core/SQLiteDatabase.h"

#include <QTextBoundaryFinder>
#include <sqlite3.h>
#include <utility>

namespace vellumora {

namespace {

constexpr int labelLength = 60;

QString columnText(sqlite3_stmt* statement, int column)
{
    // The text is asked for before its length, since that call may convert the value to UTF-8 and
    // the byte count must be that of the converted text. Passing the length keeps a text with
    // U+0000 whole. NULL becomes a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

std::optional<double> columnDouble(sqlite3_stmt* statement, int column)
{
    // SQLite reads NULL as 0.0 when asked for a double, so the type is checked first to keep an
    // absent score apart from a score of zero.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(statement, column);
}

// The message belongs to the latest call on the connection, so it has to be read before another
// call or the close replaces it.
QString errorMessage(sqlite3* handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

struct StatementFinalizer {
    // Finalising a null statement does nothing, so a failed preparation needs no special case.
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Binds text with its explicit UTF-8 length, so that a text holding U+0000 is bound whole.
// Result codes are not examined: a value that cannot be bound fails the step that needs it.
void bindValue(sqlite3_stmt* statement, int index, const Statement::Value& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because `utf8` is gone
        // before the statement is stepped.
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (const auto* integer = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index, *integer);
    } else {
        sqlite3_bind_int64(statement, index, std::get<qint64>(value));
    }
}

// Binds each value to the parameter of its name; returns the name of a parameter of the text
// that got no value, if any.
std::optional<QByteArray> bindParameters(sqlite3_stmt* statement, const Statement& values)
{
    const int count = sqlite3_bind_parameter_count(statement);
    // SQLite numbers parameters from 1, so slot 0 stays unused: a text with "?1" and "?3" has a
    // count of 3 and gets four slots.
    std::vector<bool> bound(std::size_t(count) + 1, false);
    for (const Statement::Parameter& parameter : values.parameters()) {
        const int index = sqlite3_bind_parameter_index(statement, parameter.name.constData());
        // Index 0 means the text has no parameter of that name, and the value is passed over. A
        // name given twice is bound twice, the later value replacing the earlier.
        if (index > 0) {
            bindValue(statement, index, parameter.value);
            bound[std::size_t(index)] = true;
        }
    }
    for (int index = 1; index <= count; ++index) {
        // Numbers the text skips ("?1" and "?3" without "?2") have no name and need no value.
        const char* const name = sqlite3_bind_parameter_name(statement, index);
        if (name != nullptr && !bound[std::size_t(index)]) {
            return QByteArray(name);
        }
    }
    return std::nullopt;
}

} // namespace

// `m_what` is built from `description()`, which reads the two texts, so it must stay declared
// after them. It is stored because `what()` returns a pointer that has to live as long as the
// exception.
SQLiteDatabase::QueryError::QueryError(QString operation, QString sqliteMessage, int resultCode)
    : m_operation(std::move(operation))
    , m_sqliteMessage(std::move(sqliteMessage))
    , m_resultCode(resultCode)
    , m_what(description().toUtf8())
{
}

QString SQLiteDatabase::QueryError::description() const
{
    return m_operation + QStringLiteral(" failed: ") + m_sqliteMessage;
}

SQLiteDatabase::SQLiteDatabase(sqlite3* handle) noexcept
    : m_handle(handle)
{
}

std::variant<SQLiteDatabase, QString> SQLiteDatabase::openReadOnly(const QString& path)
{
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and the reason is read
        // from it before it is closed. Closing a null handle does nothing.
        const QString message =
            handle != nullptr ? errorMessage(handle) : QStringLiteral("sqlite error %1").arg(code);
        sqlite3_close_v2(handle);
        return QStringLiteral("SQLite could not open ") + path + QStringLiteral(" read-only: ") +
               message + QLatin1Char('.');
    }
    if (handle == nullptr) {
        return QStringLiteral("SQLite opened ") + path +
               QStringLiteral(" but returned no connection.");
    }
    return SQLiteDatabase(handle);
}

std::variant<SQLiteDatabase, SQLiteDatabase::QueryError>
SQLiteDatabase::openForWriting(const QString& path)
{
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK || handle == nullptr) {
        const QString message =
            handle != nullptr ? errorMessage(handle) : QStringLiteral("sqlite error %1").arg(code);
        // Extended codes are not switched on yet, so `code` may be only the primary one; the
        // connection is asked for the full code while it is still open.
        const int extendedCode = handle != nullptr ? sqlite3_extended_errcode(handle) : code;
        sqlite3_close_v2(handle);
        return QueryError(QStringLiteral("opening ") + path, message, extendedCode);
    }
    sqlite3_extended_result_codes(handle, 1);
    return SQLiteDatabase(handle);
}

bool SQLiteDatabase::isReadOnly() const
{
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, so only
    // 1 counts.
    return sqlite3_db_readonly(m_handle.get(), "main") == 1;
}

void SQLiteDatabase::execute(const Statement& statement) const
{
    // Returning true keeps stepping until SQLite reports the end; returning false would stop at
    // the first row.
    run(statement, [](sqlite3_stmt*) { return true; });
}

void SQLiteDatabase::Closer::operator()(sqlite3* handle) const noexcept
{
    sqlite3_close_v2(handle);
}

// `statement` finalises on every way out, including an exception thrown by `onRow`. The error
// arguments are evaluated before unwinding starts, so the message is read before finalising can
// change it.
void SQLiteDatabase::run(const Statement& values,
                         const std::function<bool(sqlite3_stmt*)>& onRow) const
{
    const QString& sql = values.sql();
    sqlite3* const handle = m_handle.get();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int prepareCode = sqlite3_prepare_v2(handle, text.constData(), -1, &prepared, nullptr);
    Prepared statement(prepared);
    // An empty text, or one holding only comments, prepares with SQLITE_OK but yields no
    // statement, so the pointer is checked as well.
    if (prepareCode != SQLITE_OK || !statement) {
        throw QueryError(QStringLiteral("preparing ") + statementLabel(sql), errorMessage(handle),
                         sqlite3_extended_errcode(handle));
    }
    if (const std::optional<QByteArray> unbound = bindParameters(statement.get(), values)) {
        // SQLite itself reported no error here, so the result code stays at its default of 0.
        throw QueryError(QStringLiteral("binding ") + statementLabel(sql),
                         QStringLiteral("no value for ") + QString::fromUtf8(*unbound));
    }
    for (;;) {
        const int code = sqlite3_step(statement.get());
        if (code == SQLITE_ROW) {
            if (!onRow(statement.get())) {
                return;
            }
        } else if (code == SQLITE_DONE) {
            return;
        } else {
            throw QueryError(QStringLiteral("stepping ") + statementLabel(sql),
                             errorMessage(handle), sqlite3_extended_errcode(handle));
        }
    }
}

std::vector<SQLiteDatabase::Row> SQLiteDatabase::fetchRows(const Statement& statement) const
{
    std::vector<Row> rows;
    run(statement, [&rows](sqlite3_stmt* prepared) {
        // Columns are read by position, so the statement must select them in the order of the
        // fields of `Row`.
        rows.push_back(Row{columnText(prepared, 0), columnText(prepared, 1),
                           columnText(prepared, 2), columnDouble(prepared, 3),
                           columnDouble(prepared, 4)});
        return true;
    });
    return rows;
}

std::optional<qint64> SQLiteDatabase::fetchInteger(const Statement& statement) const
{
    std::optional<qint64> value;
    run(statement, [&value](sqlite3_stmt* prepared) {
        // A NULL in the first column reads as 0; none is returned only when there is no row at
        // all. Returning false ends the run after this row.
        value = sqlite3_column_int64(prepared, 0);
        return false;
    });
    return value;
}

std::vector<QStringList> SQLiteDatabase::fetchTexts(const Statement& statement) const
{
    std::vector<QStringList> rows;
    run(statement, [&rows](sqlite3_stmt* prepared) {
        QStringList row;
        const int columns = sqlite3_column_count(prepared);
        row.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            // NULL columns become empty entries, so each text keeps the index of its column.
            row.append(columnText(prepared, column));
        }
        rows.push_back(std::move(row));
        return true;
    });
    return rows;
}

QString statementLabel(const QString& sql)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, sql);
    qsizetype end = 0;
    for (int count = 0; count < labelLength; ++count) {
        const qsizetype boundary = graphemes.toNextBoundary();
        // A text with fewer graphemes than the limit runs out of boundaries and is taken whole:
        // "SELECT 1" ends at 8 and becomes "SELECT 1…".
        if (boundary < 0) {
            end = sql.size();
            break;
        }
        end = boundary;
    }
    return sql.left(end) + QChar(0x2026);
}

} // namespace vellumora
