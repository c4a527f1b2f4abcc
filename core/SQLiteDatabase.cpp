#include "core/SQLiteDatabase.h"

#include <QTextBoundaryFinder>

namespace vellumora {

namespace {

constexpr int labelLength = 60;

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

std::optional<double> columnDouble(sqlite3_stmt* statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(statement, column);
}

QString errorMessage(sqlite3* handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

const QString probeStatement = QStringLiteral(
    "SELECT lang, written_rep, trans_list, max_score, rel_importance FROM lookup LIMIT 0");

} // namespace

SQLiteDatabase::QueryError::QueryError(QString operation, QString sqliteMessage)
    : m_operation(std::move(operation))
    , m_sqliteMessage(std::move(sqliteMessage))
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

void SQLiteDatabase::run(const QString& sql, const Binder& bind,
                         const std::function<bool(sqlite3_stmt*)>& onRow) const
{
    sqlite3* const handle = m_handle.get();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int prepareCode = sqlite3_prepare_v2(handle, text.constData(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (prepareCode != SQLITE_OK || !statement) {
        throw QueryError(QStringLiteral("preparing ") + statementLabel(sql), errorMessage(handle));
    }
    if (bind) {
        bind(statement.get());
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
                             errorMessage(handle));
        }
    }
}

std::vector<SQLiteDatabase::Row> SQLiteDatabase::fetchRows(const QString& sql,
                                                           const Binder& bind) const
{
    std::vector<Row> rows;
    run(sql, bind, [&rows](sqlite3_stmt* statement) {
        rows.push_back(Row{columnText(statement, 0), columnText(statement, 1),
                           columnText(statement, 2), columnDouble(statement, 3),
                           columnDouble(statement, 4)});
        return true;
    });
    return rows;
}

std::optional<qint64> SQLiteDatabase::fetchInteger(const QString& sql, const Binder& bind) const
{
    std::optional<qint64> value;
    run(sql, bind, [&value](sqlite3_stmt* statement) {
        value = sqlite3_column_int64(statement, 0);
        return false;
    });
    return value;
}

std::vector<QStringList> SQLiteDatabase::fetchTexts(const QString& sql, const Binder& bind) const
{
    std::vector<QStringList> rows;
    run(sql, bind, [&rows](sqlite3_stmt* statement) {
        QStringList row;
        const int columns = sqlite3_column_count(statement);
        row.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            row.append(columnText(statement, column));
        }
        rows.push_back(std::move(row));
        return true;
    });
    return rows;
}

std::variant<SQLiteDatabase, QString> openDatabase(const QString& path)
{
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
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
    SQLiteDatabase database(handle);
    QString problem;
    try {
        database.fetchRows(probeStatement);
        return database;
    } catch (const SQLiteDatabase::QueryError& error) {
        problem = error.description();
    } catch (const std::exception& error) {
        problem = QString::fromUtf8(error.what());
    }
    return QStringLiteral("Dictionary database at ") + path + QStringLiteral(" is unusable: ") +
           problem + QLatin1Char('.');
}

QString statementLabel(const QString& sql)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, sql);
    qsizetype end = 0;
    for (int count = 0; count < labelLength; ++count) {
        const qsizetype boundary = graphemes.toNextBoundary();
        if (boundary < 0) {
            end = sql.size();
            break;
        }
        end = boundary;
    }
    return sql.left(end) + QChar(0x2026);
}

QStringList splitTranslations(const QString& transList)
{
    QStringList translations;
    for (const QStringView piece : QStringView(transList).split(QLatin1Char('|'))) {
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            translations.append(trimmed.toString());
        }
    }
    return translations;
}

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace vellumora
