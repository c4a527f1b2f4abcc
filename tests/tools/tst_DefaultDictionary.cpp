#include "core/DictionaryStore.h"
#include "tests/support/WaitForLookup.h"

#include <QFileInfo>
#include <QTest>
#include <memory>

using namespace vellumora;

namespace {

QStringList ids(const LookupReply& reply)
{
    QStringList list;
    for (const LookupResult& result : reply.results) {
        list.append(result.id());
    }
    return list;
}

} // namespace

// Real lookups on the dictionary the build made from the full word list.
class DefaultDictionaryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mainSenseComesFirst_data();
    void mainSenseComesFirst();
    void umlautTypedAsTwoLettersFindsIt();
    void sharpSAndCapitalsAgree();
    void everydayWordsLeadTheirPrefix();
    void typoFindsSubstringMatches();

private:
    LookupReply lookup(const QString& query);

    std::unique_ptr<DictionaryStore> m_store;
    std::shared_ptr<QStringList> m_statements = std::make_shared<QStringList>();
};

void DefaultDictionaryTest::initTestCase()
{
    const QString path = QStringLiteral(VELLUMORA_DEFAULT_DICTIONARY);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path + QStringLiteral(" was not built")));
    m_store = std::make_unique<DictionaryStore>(50, 10, path);
    m_store->setStatementObserver(
        [statements = m_statements](const QString& sql) { statements->append(sql); });
}

LookupReply DefaultDictionaryTest::lookup(const QString& query)
{
    m_statements->clear();
    const std::optional<LookupReply> reply = test::waitForLookup(*m_store, query);
    if (!reply) {
        qFatal("lookup of '%s' did not answer", qPrintable(query));
    }
    return *reply;
}

void DefaultDictionaryTest::mainSenseComesFirst_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedID");
    QTest::addColumn<QString>("expectedFirstTranslation");

    QTest::newRow("Haus") << u"Haus"_qs << u"de/Haus"_qs << u"house"_qs;
    QTest::newRow("house") << u"house"_qs << u"en/house"_qs << u"Haus {n}"_qs;
}

void DefaultDictionaryTest::mainSenseComesFirst()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedID);
    QFETCH(QString, expectedFirstTranslation);
    const LookupReply reply = lookup(query);

    QVERIFY(!reply.results.isEmpty());
    QCOMPARE(reply.results.front().id(), expectedID);
    QCOMPARE(reply.results.front().translations.front(), expectedFirstTranslation);
}

void DefaultDictionaryTest::umlautTypedAsTwoLettersFindsIt()
{
    QVERIFY(ids(lookup(u"Mueller"_qs)).contains(u"de/Müller"_qs));
}

void DefaultDictionaryTest::sharpSAndCapitalsAgree()
{
    const LookupReply written = lookup(u"Straße"_qs);
    const LookupReply shouted = lookup(u"STRASSE"_qs);

    QVERIFY(ids(written).contains(u"de/Straße"_qs));
    QCOMPARE(shouted, written);
}

void DefaultDictionaryTest::everydayWordsLeadTheirPrefix()
{
    const QStringList found = ids(lookup(u"ha"_qs));

    for (const QString& word : {u"de/haben"_qs, u"de/halten"_qs, u"de/Hand"_qs, u"de/hart"_qs,
                                u"de/Haus"_qs, u"en/have"_qs, u"en/hand"_qs}) {
        QVERIFY2(found.contains(word), qPrintable(word));
    }
    QVERIFY(!found.contains(u"de/Habilitationsschrift"_qs));
}

void DefaultDictionaryTest::typoFindsSubstringMatches()
{
    const LookupReply reply = lookup(u"ebrauch"_qs);

    QVERIFY(m_statements->last().contains(u"LIKE"_qs));
    QVERIFY(ids(reply).contains(u"de/Gebrauch"_qs));
}

QTEST_GUILESS_MAIN(DefaultDictionaryTest)

#include "tst_DefaultDictionary.moc"
