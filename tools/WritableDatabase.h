#pragma once

#include "tools/DictionaryWriter.h"

#include <QString>
#include <memory>
#include <sqlite3.h>

namespace vellumora::dictionary {

// A prepared statement that is run once per set of bound values.
class PreparedStatement {
public:
    void bindText(int index, const QString& text);
    void bindDouble(int index, double value);
    void bindInteger(int index, qint64 value);
    // Runs the statement to its end and resets it for the next values. Throws WriteError.
    void run();

private:
    friend class WritableDatabase;
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
    };
    PreparedStatement(sqlite3* connection, sqlite3_stmt* statement);

    sqlite3* m_connection;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

// A new database file opened for writing, closed when the object goes.
class WritableDatabase {
public:
    // Creates the file at `path`, which must not exist yet. Throws WriteError.
    explicit WritableDatabase(const QString& path);

    // Runs statements that take no values. Throws WriteError.
    void execute(const char* sql);
    PreparedStatement prepare(const char* sql);

private:
    struct Closer {
        void operator()(sqlite3* connection) const noexcept { sqlite3_close_v2(connection); }
    };
    std::unique_ptr<sqlite3, Closer> m_connection;
};

} // namespace vellumora::dictionary
