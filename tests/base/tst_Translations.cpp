/*
 * Checks the loading of the program's translation and the completeness of its German source. Two
 * tests call loadOwnTranslation() with a locale and a folder and look at the outcome it reports
 * and at what the translator then holds or returns. The last one runs the lupdate tool on a copy
 * of the translation source and searches the result for entries that are not finished. It
 * therefore needs the tool and the source tree at the paths set by the build.
 */
#include "base/translations/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vellumora;

// Lets the outcome be stored as a column of test data.
Q_DECLARE_METATYPE(vellumora::TranslationOutcome)

namespace {

const QString compiledFolder = QStringLiteral(VELLUMORA_TRANSLATIONS_DIR);

} // namespace

// Which translation a locale gets, what a damaged one does, and whether the translation sources
// still translate every text of the program.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void chosenByTheLocale_data();
    void chosenByTheLocale();
    void damagedTranslationLeavesEnglish();
    void everyTextIsTranslated();
};

void TranslationsTest::chosenByTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TranslationOutcome>("outcome");
    QTest::addColumn<QString>("placeholder");

    // The German text has a blank before the ellipsis and the English one has none; both are
    // compared exactly.
    const QString german = QStringLiteral("Wort nachschlagen …");
    const QString english = QStringLiteral("Look up a word…");
    QTest::newRow("German") << "de_DE" << TranslationOutcome::loaded << german;
    QTest::newRow("Austrian German, by its language")
        << "de_AT" << TranslationOutcome::loaded << german;
    // English needs no translation, so the outcome is none, the same as for a language that has no
    // translation, and not an error.
    QTest::newRow("English, the source") << "en_GB" << TranslationOutcome::none << english;
    QTest::newRow("no translation") << "fr_FR" << TranslationOutcome::none << english;
    QTest::newRow("the C locale") << "C" << TranslationOutcome::none << english;
}

void TranslationsTest::chosenByTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(TranslationOutcome, outcome);
    QFETCH(QString, placeholder);

    QTranslator translator;
    QCOMPARE(loadOwnTranslation(translator, QLocale(locale), compiledFolder), outcome);
    // installTranslator() returns false for an empty translator, so its result must agree with the
    // outcome reported.
    QVERIFY(QCoreApplication::installTranslator(&translator) ==
            (outcome == TranslationOutcome::loaded));
    // translate() returns the source text when it finds no entry, which gives English. Context and
    // text must match the program's own exactly, or the German rows would get English too.
    QCOMPARE(QCoreApplication::translate("vellumora::panel::SearchField", "Look up a word…"),
             placeholder);
    // The translator is a local of this row and must not answer for the next one.
    QCoreApplication::removeTranslator(&translator);
}

void TranslationsTest::damagedTranslationLeavesEnglish()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Named as the German translation, so that the loader finds this file for de_DE and has to
    // judge its content.
    QFile damaged(QDir(folder.path()).filePath(QStringLiteral("vellumora_de.qm")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a compiled translation");
    // Closed so that the bytes are on disk before the loader reads them.
    damaged.close();

    QTranslator translator;
    // A file that is present but unreadable is told apart from one that is absent, which would
    // give none.
    QCOMPARE(loadOwnTranslation(translator, QLocale(QStringLiteral("de_DE")), folder.path()),
             TranslationOutcome::damaged);
    QVERIFY(translator.isEmpty());
}

// lupdate reads the program's sources into a copy of the translation: a text without a
// translation stays "unfinished", and one the program no longer has becomes "vanished".
void TranslationsTest::everyTextIsTranslated()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("vellumora_de.ts"));
    // lupdate rewrites the file it is given, so it works on a copy and the source tree stays as it
    // is.
    QVERIFY(QFile::copy(QStringLiteral(VELLUMORA_TRANSLATION_SOURCE), copy));
    // The copy takes over the permissions of its source. From a read-only tree it would be
    // read-only, and lupdate could not write it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    const QDir source(QStringLiteral(VELLUMORA_SOURCE_DIR));
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-I"), source.path(),
                          QStringLiteral("-locations"), QStringLiteral("none")};
    // Folders are named one by one: texts in a folder that is not listed here are not seen by this
    // test.
    for (const char* layer : {"base", "core", "history", "hotkey", "platform", "shortcut",
                              "settings", "lookup", "ui", "app"}) {
        arguments.append(source.filePath(QString::fromLatin1(layer)));
    }
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    // Merged so that the failure message below includes what the tool wrote to its error output.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(VELLUMORA_LUPDATE), arguments);
    // Also false if the tool could not be started.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    QFile updated(copy);
    QVERIFY(updated.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(updated.readAll());
    // Captures the source text first and the kind of problem second. A finished entry has no type
    // attribute and does not match.
    static const QRegularExpression untranslated(
        QStringLiteral("<source>([^<]*)</source>\\s*<translation type=\"(unfinished|vanished|"
                       "obsolete)\""));
    QStringList problems;
    for (const QRegularExpressionMatch& match : untranslated.globalMatch(text)) {
        problems.append(match.captured(2) + QStringLiteral(": ") + match.captured(1));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Guards against passing on an empty result: a file without entries would have no problems
    // either.
    QVERIFY(text.contains(QStringLiteral("<source>Look up a word…</source>")));
}

QTEST_GUILESS_MAIN(TranslationsTest)

#include "tst_Translations.moc"
