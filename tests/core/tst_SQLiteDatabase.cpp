/*
 * Runs the SQLite layer against real files in temporary folders: opening them read-only or for
 * writing, reading rows, binding values, reporting errors, and two text helpers for statement
 * labels and translation lists. Openers hand back a variant holding either a connection or an
 * error, while statements on an open connection throw a QueryError, so the tests check both forms.
 * Fixtures are built from SQL text, opened through one helper and read with a shared SELECT whose
 * shortened form also appears in the expected messages. Table-driven tests take their inputs from
 * the _data slot of the same name.
 */
#include "core/DictionaryFile.h"
#include "core/DictionaryFormat.h"
#include "core/SQLiteDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace vellumora;
using test::TestDatabase;

namespace {

// The column order matches the Row initialisers used below, and ordering by rowid makes rows[i]
// the i-th inserted row. The fold column that the fixtures fill last is not read.
const QString selectAll = QStringLiteral(
    "SELECT lang, written_rep, trans_list, max_score, rel_importance FROM lookup ORDER BY rowid");
// The SELECT above cut after 60 characters, in the middle of rel_importance, plus the ellipsis.
// The expected open failures contain it, so they also pin the start of the statement that opening
// prepares.
const QString label =
    QStringLiteral("SELECT lang, written_rep, trans_list, max_score, rel_importa") + QChar(0x2026);

// Unwraps the variant for tests that need a working connection. QVERIFY can't be used here,
// because it leaves the function with a plain return; qFatal ends the whole run with the reason
// instead.
SQLiteDatabase open(const QString& path)
{
    auto opened = openDatabase(path);
    if (auto* reason = std::get_if<QString>(&opened)) {
        qFatal("could not open the test database: %s", qPrintable(*reason));
    }
    // std::get on a named variant yields an lvalue, so without the move this would ask for a copy
    // of the connection.
    return std::move(std::get<SQLiteDatabase>(opened));
}

} // namespace

class SQLiteDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void openingFailureReasons_data();
    void openingFailureReasons();
    void openingUsableDatabases_data();
    void openingUsableDatabases();
    void readsNullsAsEmptyOrAbsent();
    void decodesTextColumns();
    void bindsWholeTextWithEmbeddedNul();
    void bindsValuesByName_data();
    void bindsValuesByName();
    void reportsStatementErrorsAndStaysUsable();
    void openingForWriting_data();
    void openingForWriting();
    void statementLabel_data();
    void statementLabel();
    void splitTranslations_data();
    void splitTranslations();
};

void SQLiteDatabaseTest::openingFailureReasons_data()
{
    QTest::addColumn<QString>("setupSql");   // empty: no database file at all
    QTest::addColumn<QByteArray>("rawFile"); // written instead of a database when not empty
    // Only the text after the path is listed, since the temporary path differs on each run.
    QTest::addColumn<QString>("expectedReasonTail");

    // Opening read-only does not create a file, so this row fails at the open itself and gets the
    // other message prefix.
    QTest::newRow("missing file") << QString() << QByteArray()
                                  << QStringLiteral(" read-only: unable to open database file.");
    // SQLite reads the file header only when it first needs it. Opening these bytes therefore
    // succeeds and the failure shows up while preparing the first statement.
    QTest::newRow("not a database")
        << QString() << QByteArray(4096, 'x')
        << QStringLiteral(" is unusable: preparing %1 failed: file is not a database.").arg(label);
    QTest::newRow("table missing")
        << QStringLiteral("CREATE TABLE other (x);") << QByteArray()
        << QStringLiteral(" is unusable: preparing %1 failed: no such table: lookup.").arg(label);
    // Has fold but lacks a column that the SELECT names. The usable table without fold, further
    // down, is the opposite case.
    QTest::newRow("column missing")
        << QStringLiteral("CREATE TABLE lookup (lang, written_rep, trans_list, max_score, fold);")
        << QByteArray()
        << QStringLiteral(" is unusable: preparing %1 failed: no such column: rel_importance.")
               .arg(label);
}

void SQLiteDatabaseTest::openingFailureReasons()
{
    QFETCH(QString, setupSql);
    QFETCH(QByteArray, rawFile);
    QFETCH(QString, expectedReasonTail);

    QTemporaryDir folder;
    // Declared outside the branch so that the fixture is still alive when its path is opened
    // below.
    std::optional<TestDatabase> database;
    QString path = folder.filePath(QStringLiteral("Dictionary.sqlite3"));
    if (!setupSql.isEmpty()) {
        database.emplace(setupSql);
        path = database->path();
    } else if (!rawFile.isEmpty()) {
        // The file object ends with this block, which closes it and flushes the bytes before the
        // database is opened.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawFile);
    }

    const auto opened = openDatabase(path);
    QVERIFY(std::holds_alternative<QString>(opened));
    const QString reason = std::get<QString>(opened);
    // With neither SQL nor raw bytes there is no file and the open fails; in the other rows the
    // file opens and turns out unusable. The condition mirrors the branches above.
    const QString prefix = setupSql.isEmpty() && rawFile.isEmpty()
                               ? QStringLiteral("SQLite could not open ")
                               : QStringLiteral("Dictionary database at ");
    QCOMPARE(reason, prefix + path + expectedReasonTail);
}

void SQLiteDatabaseTest::openingUsableDatabases_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("empty lookup table") << TestDatabase::lookupTableSql();
    // Opening checks only the columns its statement names, and fold is not one of them, so this
    // table is accepted.
    QTest::newRow("table without fold")
        << QStringLiteral("CREATE TABLE lookup (lang, written_rep, trans_list, max_score, "
                          "rel_importance);");
}

void SQLiteDatabaseTest::openingUsableDatabases()
{
    QFETCH(QString, sql);
    const TestDatabase database(sql);
    QVERIFY(std::holds_alternative<SQLiteDatabase>(openDatabase(database.path())));
}

void SQLiteDatabaseTest::readsNullsAsEmptyOrAbsent()
{
    // The rows cover all NULLs, ordinary values with zero scores, and mismatched types: numbers
    // given for text columns and the text '2.5' for a score.
    const TestDatabase fixture(TestDatabase::lookupTableSql() +
                               "INSERT INTO lookup VALUES (NULL, NULL, NULL, NULL, NULL, 'x');"
                               "INSERT INTO lookup VALUES ('de', 'Haus', 'house', 0.0, 0.0, 'x');"
                               "INSERT INTO lookup VALUES ('en', 42, 7, '2.5', 3, 'x');");
    const SQLiteDatabase database = open(fixture.path());

    const std::vector<SQLiteDatabase::Row> rows = database.fetchRows(selectAll);
    QCOMPARE(rows.size(), 3u);
    // A NULL text reads as an empty string, but a NULL number stays absent, so a missing score can
    // be told from a score of zero.
    QCOMPARE(rows[0], (SQLiteDatabase::Row{"", "", "", std::nullopt, std::nullopt}));
    QCOMPARE(rows[1], (SQLiteDatabase::Row{"de", "Haus", "house", 0.0, 0.0}));
    QVERIFY(rows[1].maxScore.has_value());
    // Values are converted to the type of the field: 42 reads as "42", '2.5' as 2.5 and the
    // integer 3 as 3.0.
    QCOMPARE(rows[2], (SQLiteDatabase::Row{"en", "42", "7", 2.5, 3.0}));
}

void SQLiteDatabaseTest::decodesTextColumns()
{
    // The || operator joins raw bytes, so C3 9F ends up in the text as the UTF-8 form of ß. The
    // byte FF can't occur in valid UTF-8 and must become one U+FFFD without harming the letters
    // around it.
    const TestDatabase fixture(TestDatabase::lookupTableSql() +
                               "INSERT INTO lookup VALUES ('de', 'Stra' || X'C39F' || 'e', "
                               "'bad' || CAST(X'FF' AS TEXT) || 'byte', 1, 1, 'x');");
    const SQLiteDatabase database = open(fixture.path());

    const std::vector<SQLiteDatabase::Row> rows = database.fetchRows(selectAll);
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].headword, u"Straße"_qs);
    QCOMPARE(rows[0].transList, u"bad\uFFFDbyte"_qs);
}

void SQLiteDatabaseTest::bindsWholeTextWithEmbeddedNul()
{
    // Two rows whose keys differ only from the NUL on: "a", and the three bytes 61 00 62, which
    // are a, NUL, b.
    const TestDatabase fixture(
        TestDatabase::lookupTableSql() + TestDatabase::rowSql("de", "a", "short", "a") +
        "INSERT INTO lookup VALUES ('de', 'a-nul-b', 'long', 1, 1, CAST(X'610062' AS TEXT));");
    const SQLiteDatabase database = open(fixture.path());
    const QString sql = QStringLiteral(
        "SELECT lang, written_rep, trans_list, max_score, rel_importance FROM lookup "
        "WHERE fold = ?1");

    // Joined from parts because a conversion from a plain "a\0b" literal would stop at the NUL.
    const QString withNul = QString("a") + QChar(0) + "b";
    const auto rows = database.fetchRows(Statement(sql).bindText(QByteArrayLiteral("?1"), withNul));
    // Cut at the NUL, the key would be "a" and find the other word.
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows[0].headword, QStringLiteral("a-nul-b"));
}

// Each row gives the end of a SELECT and two parallel lists, where names[i] is bound to values[i].
void SQLiteDatabaseTest::bindsValuesByName_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QVariantList>("values");
    // The headwords found, or the error's description.
    QTest::addColumn<QStringList>("expected");

    // A prefix search: FF sorts after every byte of valid UTF-8, so for "haus" the range takes in
    // "haus" and "hausboot" but not "house". ?1 occurs twice and needs one binding; with a limit
    // of 1, sorting by headword leaves "Haus".
    const QString range = QStringLiteral("WHERE fold >= ?1 AND fold < CAST(?1 || X'FF' AS TEXT) "
                                         "ORDER BY written_rep LIMIT ?2");
    QTest::newRow("numbered, given out of order")
        << range << QByteArrayList{"?2", "?1"} << QVariantList{1, u"haus"_qs}
        << QStringList{"Haus"};
    QTest::newRow("named") << u"WHERE fold = :key"_qs << QByteArrayList{":key"}
                           << QVariantList{u"house"_qs} << QStringList{"house"};
    // ?3 does not occur in the text, and its value is ignored rather than treated as an error.
    QTest::newRow("a value the text does not name is left out")
        << u"WHERE fold = ?1"_qs << QByteArrayList{"?1", "?3"}
        << QVariantList{u"haus"_qs, u"house"_qs} << QStringList{"Haus"};
    // SQLite counts parameters up to the highest number, here three, though ?1 and ?2 never occur.
    // Those gaps must not be reported as missing values.
    QTest::newRow("numbers the text skips need no value")
        << u"WHERE fold = ?3"_qs << QByteArrayList{"?3"} << QVariantList{u"hausboot"_qs}
        << QStringList{"Hausboot"};
    // SQLite itself treats an unbound parameter as NULL and goes on. The expected error shows that
    // the layer checks for this before running the statement.
    QTest::newRow("a parameter without a value fails instead of reading NULL")
        << range << QByteArrayList{"?1"} << QVariantList{u"haus"_qs}
        << QStringList{"binding " + label + " failed: no value for ?2"};
}

void SQLiteDatabaseTest::bindsValuesByName()
{
    QFETCH(QString, condition);
    QFETCH(QByteArrayList, names);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);
    const TestDatabase fixture(TestDatabase::lookupTableSql() +
                               TestDatabase::rowSql("de", "Haus", "house", "haus") +
                               TestDatabase::rowSql("de", "Hausboot", "houseboat", "hausboot") +
                               TestDatabase::rowSql("en", "house", "Haus", "house"));
    const SQLiteDatabase database = open(fixture.path());

    // The condition comes after the first 60 characters, so an error still carries the shared
    // label.
    Statement statement(QStringLiteral("SELECT lang, written_rep, trans_list, max_score, "
                                       "rel_importance FROM lookup ") +
                        condition);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The integer literal in a row is stored as Int and goes through bindInt; the strings go
        // through bindText.
        if (values[i].typeId() == QMetaType::Int) {
            statement.bindInt(names[i], values[i].toInt());
        } else {
            statement.bindText(names[i], values[i].toString());
        }
    }
    QStringList found;
    // An error's description goes into the same list as headwords, so one expected column serves
    // both outcomes. fetchRows finishes before the loop starts, so after a throw the description
    // stands alone.
    try {
        for (const SQLiteDatabase::Row& row : database.fetchRows(statement)) {
            found.append(row.headword);
        }
    } catch (const SQLiteDatabase::QueryError& error) {
        found.append(error.description());
    }
    QCOMPARE(found, expected);
}

void SQLiteDatabaseTest::reportsStatementErrorsAndStaysUsable()
{
    const TestDatabase fixture(TestDatabase::lookupTableSql() +
                               TestDatabase::rowSql("de", "Haus", "house", "haus"));
    // One connection serves all the failures below, so the last query also shows that none of them
    // left it unusable.
    const SQLiteDatabase database = open(fixture.path());

    const QString badSql = QStringLiteral("SELECT missing FROM nowhere");
    try {
        database.fetchRows(badSql);
        // Reached only if nothing was thrown; QFAIL then records the failure and leaves the test.
        QFAIL("a bad statement must throw");
    } catch (const SQLiteDatabase::QueryError& error) {
        QCOMPARE(error.operation(), QStringLiteral("preparing SELECT missing FROM nowhere…"));
        QCOMPARE(error.sqliteMessage(), QStringLiteral("no such table: nowhere"));
        QCOMPARE(error.description(),
                 QStringLiteral("preparing SELECT missing FROM nowhere… failed: no such table: "
                                "nowhere"));
    }

    // A failure while stepping: abs() of the smallest integer overflows at run time.
    try {
        // The value is -9223372036854775808, whose positive counterpart is one above the 64-bit
        // maximum. Preparing succeeds, hence "stepping" in the expected operation.
        database.fetchRows(QStringLiteral("SELECT abs(-9223372036854775807 - 1)"));
        QFAIL("an overflowing statement must throw");
    } catch (const SQLiteDatabase::QueryError& error) {
        QCOMPARE(error.operation(),
                 QStringLiteral("stepping SELECT abs(-9223372036854775807 - 1)…"));
        QCOMPARE(error.sqliteMessage(), QStringLiteral("integer overflow"));
    }

    try {
        // SQLite reports no error for a text holding only a comment, it just yields no statement.
        // The layer has to raise this one itself, and only the start of the operation is checked.
        database.fetchRows(QStringLiteral("  -- only a comment"));
        QFAIL("a text without a statement must throw");
    } catch (const SQLiteDatabase::QueryError& error) {
        QVERIFY(error.operation().startsWith(QStringLiteral("preparing ")));
    }

    QCOMPARE(database.fetchRows(selectAll).size(), 1u);
}

// A label is the first 60 characters plus an ellipsis, which is added even when nothing was cut.
// Characters are grapheme clusters: in the last row 58 letters, an accented e and a flag make 60
// characters but 64 UTF-16 units, so cutting at 60 units would lose the flag.
void SQLiteDatabaseTest::statementLabel_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short text still gets the ellipsis") << "SELECT 1" << u"SELECT 1…"_qs;
    QTest::newRow("empty") << "" << u"…"_qs;
    QTest::newRow("tier statement")
        << "SELECT lang, written_rep, trans_list, max_score, rel_importance\nFROM lookup" << label;
    QTest::newRow("exactly sixty") << QString(60, 'x') << QString(60, 'x') + QChar(0x2026);
    // A letter with a combining mark and a flag are one character each.
    QTest::newRow("grapheme clusters")
        << QString(58, 'x') + u"e\u0301🇩🇪tail"_qs << QString(58, 'x') + u"e\u0301🇩🇪…"_qs;
}

void SQLiteDatabaseTest::statementLabel()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // Qualified because the plain name would find this test slot instead of the function; the
    // search key tests do the same.
    QCOMPARE(vellumora::statementLabel(sql), expected);
}

void SQLiteDatabaseTest::splitTranslations_data()
{
    QTest::addColumn<QString>("transList");
    QTest::addColumn<QStringList>("expected");

    // Splitting at the bars gives " to walk ", " to go " and two empty pieces, and the last two
    // disappear.
    QTest::newRow("trimmed, empty pieces dropped")
        << " to walk | to go ||" << QStringList{"to walk", "to go"};
    // The result is an empty list, not a list of empty strings.
    QTest::newRow("separators only") << "|||" << QStringList{};
    QTest::newRow("blanks only") << "  \t " << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("duplicates kept") << "a|a" << QStringList{"a", "a"};
    QTest::newRow("tab and line feed trimmed")
        << "\thouse\n|\r\nhome " << QStringList{"house", "home"};
    // Trimming goes beyond ASCII: an em space and a no-break space are removed too.
    QTest::newRow("unicode spaces trimmed") << u"\u2003house\u00A0"_qs << QStringList{"house"};
    QTest::newRow("inner space kept") << "zu Hause" << QStringList{"zu Hause"};
}

void SQLiteDatabaseTest::splitTranslations()
{
    QFETCH(QString, transList);
    QFETCH(QStringList, expected);
    QCOMPARE(format::splitTranslations(transList), expected);
}

void SQLiteDatabaseTest::openingForWriting_data()
{
    QTest::addColumn<QByteArray>("rawFile"); // written first when not empty
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("failure"); // SQLite's primary result code, 0 when it writes

    QTest::newRow("a new file") << QByteArray() << QStringLiteral("new.sqlite3") << 0;
    QTest::newRow("not a database")
        << QByteArray(4096, 'x') << QStringLiteral("file.sqlite3") << SQLITE_NOTADB;
    // SQLite creates a missing file but not a missing folder.
    QTest::newRow("in a missing folder")
        << QByteArray() << QStringLiteral("missing/file.sqlite3") << SQLITE_CANTOPEN;
}

// A writable connection creates its file, runs statements without rows, and names SQLite's
// result code of a failure, so that a damaged file can be told from one that cannot be opened.
void SQLiteDatabaseTest::openingForWriting()
{
    QFETCH(QByteArray, rawFile);
    QFETCH(QString, relativePath);
    QFETCH(int, failure);
    const QTemporaryDir folder;
    const QString path = folder.filePath(relativePath);
    if (!rawFile.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rawFile);
    }

    auto opened = SQLiteDatabase::openForWriting(path);
    // A failure may come from opening or only from the first statement. Both places compare the
    // same code, so the table need not say which one it is; a row that expects 0 fails the
    // comparison here.
    if (auto* error = std::get_if<SQLiteDatabase::QueryError>(&opened)) {
        QCOMPARE(error->primaryResultCode(), failure);
        return;
    }
    const SQLiteDatabase& database = std::get<SQLiteDatabase>(opened);
    // SQLite can fall back to a read-only connection when a file can't be written, so a successful
    // open alone does not prove write access.
    QVERIFY(!database.isReadOnly());
    try {
        database.execute(Statement(QStringLiteral("CREATE TABLE t (v INTEGER)")));
        database.execute(Statement(QStringLiteral("INSERT INTO t VALUES (:v)")).bindInt(":v", 7));
        // Reaching this point means both writes worked, which must not happen in a row that
        // expects a failure.
        QCOMPARE(failure, 0);
        QCOMPARE(database.fetchInteger(Statement(QStringLiteral("SELECT v FROM t"))), qint64(7));
    } catch (const SQLiteDatabase::QueryError& error) {
        QCOMPARE(error.primaryResultCode(), failure);
    }
}

// Runs without creating an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(SQLiteDatabaseTest)
#include "tst_SQLiteDatabase.moc"
