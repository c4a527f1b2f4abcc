/*
 * Wraps an SQLite connection and its statements so that error codes become WriteError and handles
 * are released by their owners. WritableDatabase opens the file, runs fixed SQL and prepares
 * statements; a PreparedStatement then has its values bound and is run, once per set of values.
 */
#include "tools/WritableDatabase.h"

namespace vellumora::dictionary {

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must follow the failed call
// directly.
[[noreturn]] void fail(sqlite3* connection, const char* what)
{
    throw WriteError(std::string(what) + ": " + sqlite3_errmsg(connection));
}

} // namespace

PreparedStatement::PreparedStatement(sqlite3* connection, sqlite3_stmt* statement)
    : m_connection(connection)
    , m_statement(statement)
{
}

void PreparedStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone before
    // run() is called.
    if (sqlite3_bind_text(m_statement.get(), index, utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(m_connection, "binding a text");
    }
}

void PreparedStatement::bindDouble(int index, double value)
{
    if (sqlite3_bind_double(m_statement.get(), index, value) != SQLITE_OK) {
        fail(m_connection, "binding a number");
    }
}

void PreparedStatement::bindInteger(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_statement.get(), index, value) != SQLITE_OK) {
        fail(m_connection, "binding a number");
    }
}

void PreparedStatement::run()
{
    // Starting from SQLITE_ROW makes the loop step at least once; rows that come back are
    // discarded.
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW) {
        code = sqlite3_step(m_statement.get());
    }
    if (code != SQLITE_DONE) {
        fail(m_connection, "running a statement");
    }
    // Without the reset, SQLite refuses to bind new values. Bindings survive it, so a parameter
    // not bound again keeps its old value.
    sqlite3_reset(m_statement.get());
}

WritableDatabase::WritableDatabase(const QString& path)
{
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &connection,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership is taken before the code is checked, since a failed open usually still yields a
    // handle that has to be closed.
    m_connection.reset(connection);
    if (code != SQLITE_OK) {
        if (connection == nullptr) {
            throw WriteError("cannot open " + path.toStdString());
        }
        fail(connection, "opening the database");
    }
}

void WritableDatabase::execute(const char* sql)
{
    if (sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(m_connection.get(), sql);
    }
}

PreparedStatement WritableDatabase::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(m_connection.get(), sql);
    }
    // The statement borrows the connection; sqlite3_close_v2 puts off the real closing until the
    // last statement is finalized.
    return PreparedStatement(m_connection.get(), statement);
}

} // namespace vellumora::dictionary
