/*
 * Checks how log messages are built and delivered. The data-driven test passes a printf-like
 * format and typed arguments to formatMessage(), which gives two versions of a message: one in
 * full and one with private text replaced. The other test sends messages through a Logger and
 * reads them back from a LogCapture, to see that both versions and the origin of a message arrive.
 */
#include "base/log/Log.h"
#include "base/log/LogFormat.h"
#include "tests/support/LogCapture.h"

#include <QTest>
#include <vector>

using namespace vellumora;

// Lets the argument list be stored in a QVariant, which is how a row's data reaches the test
// function.
Q_DECLARE_METATYPE(std::vector<log::Argument>)

class LogTest : public QObject {
    Q_OBJECT

private slots:
    void formatsAndRedacts_data();
    void formatsAndRedacts();
    void loggerReportsSubsystemCategoryAndLevel();
};

void LogTest::formatsAndRedacts_data()
{
    using Arguments = std::vector<log::Argument>;
    QTest::addColumn<QString>("format");
    QTest::addColumn<Arguments>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("redacted");

    QTest::newRow("no arguments") << "Vellumora launched." << Arguments{} << "Vellumora launched."
                                  << "Vellumora launched.";
    // Only the value wrapped in PrivateText is replaced. The quotes belong to the format and stay,
    // as do the numbers 3 and 2.
    QTest::newRow("private text redacted, numbers shown")
        << "Copy requested for translation %ld of '%s' (%ld translations)."
        << Arguments{3LL, log::PrivateText{QStringLiteral("Haus")}, 2LL}
        << "Copy requested for translation 3 of 'Haus' (2 translations)."
        << "Copy requested for translation 3 of '<private>' (2 translations).";
    // A plain QString counts as the program's own words, so BadAccess stays visible while the
    // query does not.
    QTest::newRow("the program's own text shown")
        << "Registration failed: %s (query %s)"
        << Arguments{QStringLiteral("BadAccess"), log::PrivateText{QStringLiteral("Haus")}}
        << "Registration failed: BadAccess (query Haus)"
        << "Registration failed: BadAccess (query <private>)";
    // The doubled percent sign yields one and takes no argument; 4294967295 must not turn
    // negative.
    QTest::newRow("unsigned and percent")
        << "%u%% done" << Arguments{4294967295ULL} << "4294967295% done"
        << "4294967295% done";
    // One argument for two placeholders: the first takes it, the second is copied unchanged into
    // both versions.
    QTest::newRow("missing argument stays as written")
        << "a %s b %s" << Arguments{log::PrivateText{QStringLiteral("x")}} << "a x b %s"
        << "a <private> b %s";
    // Inserted text is not scanned again, so its own %s and %ld neither take arguments nor change.
    QTest::newRow("format characters in a text are not expanded")
        << "[%s]" << Arguments{QStringLiteral("%s %ld")} << "[%s %ld]"
        << "[%s %ld]";
    QTest::newRow("unicode") << u"→ %s"_qs << Arguments{log::PrivateText{QStringLiteral("Straße")}}
                             << u"→ Straße"_qs << u"→ <private>"_qs;
}

void LogTest::formatsAndRedacts()
{
    QFETCH(QString, format);
    QFETCH(std::vector<log::Argument>, arguments);
    QFETCH(QString, text);
    QFETCH(QString, redacted);

    // formatMessage() takes a plain char pointer, so the encoded bytes are held in a variable
    // during the call.
    const QByteArray utf8 = format.toUtf8();
    const log::FormattedMessage message = log::formatMessage(utf8.constData(), arguments);
    QCOMPARE(message.text, text);
    QCOMPARE(message.redactedText, redacted);
}

void LogTest::loggerReportsSubsystemCategoryAndLevel()
{
    // Made before the first message, so that both are captured.
    const test::LogCapture capture;
    const log::Logger logger("DictionaryStore");
    logger.info("Vellumora launched.");
    logger.error("Lookup tier failed for '%s': %s", log::PrivateText{QStringLiteral("Haus")},
                 "boom");

    QCOMPARE(capture.lines(), (QStringList{"DictionaryStore|info|Vellumora launched.",
                                           "DictionaryStore|error|Lookup tier failed for 'Haus': "
                                           "boom"}));
    // The lines above hold the full text; the redacted version has to be read from the message
    // itself. The literal "boom" is not private and stays.
    QCOMPARE(capture.messages().at(1).redactedText,
             QStringLiteral("Lookup tier failed for '<private>': boom"));
    QCOMPARE(capture.messages().at(0).subsystem, QStringLiteral("org.vellumora.Vellumora"));
}

QTEST_APPLESS_MAIN(LogTest)
#include "tst_Log.moc"
