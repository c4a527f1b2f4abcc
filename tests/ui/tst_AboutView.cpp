/*
 * Checks what the About section shows for a given information file, and where its links lead. Most
 * tests build a JSON document with the helpers below, pass it through ApplicationInfo::fromJson()
 * into an AboutView, and read the view's labels back. Web addresses that the view opens go to a
 * recorder, registered once for the whole run, instead of a browser. The last test reads the file
 * that the build made and checks the parsed information without a view.
 */
#include "ui/settings/AboutView.h"
#include "ui/settings/ApplicationInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QUrl>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

// An information file with `credit` as its data credit and `version` (any JSON value) as its
// version.
QByteArray informationFile(const QJsonObject& credit, const QJsonValue& version = {})
{
    QJsonObject root{{QStringLiteral("dictionaryCredit"), credit}};
    // Just an undefined value leaves the key out; a null value counts as defined and is written as
    // a JSON null.
    if (!version.isUndefined()) {
        root.insert(QStringLiteral("version"), version);
    }
    return QJsonDocument(root).toJson();
}

// The credit as the build writes it.
QByteArray buildCredit()
{
    // Fills in the dictionary credit alone. Tests that need a further section parse this document
    // again and insert the section at its root.
    return informationFile({
        {QStringLiteral("text"),
         QStringLiteral("Dictionary data is from the Ding German-English word list by Frank "
                        "Richter (TU Chemnitz), edition 1.9, and is licensed under the GNU "
                        "General Public License, version 2 or later.")},
        {QStringLiteral("licenseName"),
         QStringLiteral("GNU General Public License, version 2 or later")},
        {QStringLiteral("licenseUrl"),
         QStringLiteral("https://www.gnu.org/licenses/old-licenses/gpl-2.0.html")},
        {QStringLiteral("providerName"), QStringLiteral("dict.tu-chemnitz.de")},
        {QStringLiteral("providerUrl"), QStringLiteral("https://dict.tu-chemnitz.de/")},
    });
}

} // namespace

// Takes the web addresses that the views hand to the desktop.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    // In the order of opening, so a test can compare the whole list. It is not emptied between
    // tests; a test that reads it clears it first.
    QList<QUrl> opened;

public slots:
    // Called by its name through Qt's meta-object system, so it has to stay a slot that takes one
    // QUrl, and a new name must also be changed in initTestCase().
    void open(const QUrl& url) { opened.push_back(url); }
};

// The About section: the version and the data credit from the application information file,
// and the links that open in the desktop's browser.
class AboutViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the tests and cleanupTestCase() once after them. A
    // function ending in _data supplies the rows for the test of the same name, which then runs
    // once per row.
    void initTestCase();
    void cleanupTestCase();
    void version_data();
    void version();
    void creditAndLinks();
    void frequencyCreditAndLinks();
    void programLicense();
    void linksOpenTheirAddresses();
    void addressesOtherThanWebAreLeftOut_data();
    void addressesOtherThanWebAreLeftOut();
    void licenseLinkText_data();
    void licenseLinkText();
    void creditWrapsInTheNarrowestWindow();
    void buildsInformationFileIsRead();

private:
    // Registered with QDesktopServices by pointer, so it must live until cleanupTestCase() has
    // taken the handlers away; as a member it does.
    UrlRecorder m_urls;
};

// From here on QDesktopServices::openUrl() hands http and https addresses to the recorder. Without
// this, following a link in a test would start the browser of the machine.
void AboutViewTest::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
}

// Takes the recorder out of QDesktopServices before it is destroyed together with the test object.
void AboutViewTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// Pairs the raw bytes of an information file with the text the version label must show. Anything
// but a JSON string, and any input that can't be parsed, has to end in the same "Version Unknown".
void AboutViewTest::version_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("shown");

    QTest::newRow("text") << informationFile({}, QStringLiteral("2.3")) << "Version 2.3";
    QTest::newRow("absent") << informationFile({}) << "Version Unknown";
    // A JSON number is not turned into text: 2.3 without quotes counts as no version, while "2.3"
    // in the first row is shown.
    QTest::newRow("a number") << informationFile({}, 2.3) << "Version Unknown";
    QTest::newRow("null") << informationFile({}, QJsonValue::Null) << "Version Unknown";
    // Empty bytes are what a caller has when there was no file to read; parsing them must still
    // give information that a view can show.
    QTest::newRow("no file") << QByteArray() << "Version Unknown";
    QTest::newRow("not JSON") << QByteArray("version = 2.3") << "Version Unknown";
}

void AboutViewTest::version()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, shown);

    // The view is not shown here, since the label's text can be read without it.
    const AboutView view(ApplicationInfo::fromJson(json));

    QCOMPARE(view.versionLabel().text(), shown);
}

void AboutViewTest::creditAndLinks()
{
    AboutView view(ApplicationInfo::fromJson(buildCredit()));
    // isVisible() is true for a child widget only once its parents are shown too, so the checks
    // below need this.
    view.show();

    QVERIFY(view.creditLabel().text().startsWith("Dictionary data is from the Ding"));
    QVERIFY(view.creditLabel().isVisible());
    // The link's text is rich text with the address in its href, and the words around the name
    // come from the view: the file gives just "dict.tu-chemnitz.de", and the provider's link reads
    // "Visit dict.tu-chemnitz.de".
    QCOMPARE(view.licenseLink().text(),
             "<a href=\"https://www.gnu.org/licenses/old-licenses/gpl-2.0.html\">View the GNU "
             "General Public License, version 2 or later</a>");
    QCOMPARE(view.providerLink().text(),
             "<a href=\"https://dict.tu-chemnitz.de/\">Visit dict.tu-chemnitz.de</a>");
    QVERIFY(view.licenseLink().isVisible());
    QVERIFY(view.providerLink().isVisible());
}

void AboutViewTest::frequencyCreditAndLinks()
{
    const QJsonObject frequencies{
        {QStringLiteral("text"), QStringLiteral("Results are ranked with word frequencies from "
                                                "OpenSubtitles 2024.")},
        {QStringLiteral("licenseName"), QStringLiteral("Open Data Commons Attribution License")},
        {QStringLiteral("licenseUrl"),
         QStringLiteral("https://opendatacommons.org/licenses/by/1-0/")},
        {QStringLiteral("providerName"), QStringLiteral("opus.nlpl.eu")},
        {QStringLiteral("providerUrl"), QStringLiteral("https://opus.nlpl.eu/")},
    };
    // Parsed back into an object so that the second credit stands beside the first at the root,
    // and both must appear at once.
    QJsonObject root = QJsonDocument::fromJson(buildCredit()).object();
    root.insert(QStringLiteral("frequencyCredit"), frequencies);
    AboutView view(ApplicationInfo::fromJson(QJsonDocument(root).toJson()));
    view.show();

    QVERIFY(view.creditLabel().isVisible());
    QCOMPARE(view.frequencyCreditLabel().text(),
             QStringLiteral("Results are ranked with word frequencies from OpenSubtitles 2024."));
    QVERIFY(view.frequencyCreditLabel().isVisible());
    QCOMPARE(view.frequencyLicenseLink().text(),
             QStringLiteral("<a href=\"https://opendatacommons.org/licenses/by/1-0/\">View the "
                            "Open Data Commons Attribution License</a>"));
    QVERIFY(view.frequencyLicenseLink().isVisible());
    QCOMPARE(view.frequencyProviderLink().text(),
             QStringLiteral("<a href=\"https://opus.nlpl.eu/\">Visit opus.nlpl.eu</a>"));
    QVERIFY(view.frequencyProviderLink().isVisible());
    // Without that credit in the file, its part of the section is left out.
    AboutView withoutIt(ApplicationInfo::fromJson(buildCredit()));
    // Shown as well, because in a view that is not shown each label would count as invisible and
    // the checks below would pass for the wrong reason.
    withoutIt.show();
    QVERIFY(!withoutIt.frequencyCreditLabel().isVisible());
    QVERIFY(!withoutIt.frequencyLicenseLink().isVisible());
    QVERIFY(!withoutIt.frequencyProviderLink().isVisible());
}

// The program's own license has a text and a license link but no provider. It is added beside the
// dictionary credit to prove that neither takes the other's place.
void AboutViewTest::programLicense()
{
    QJsonObject root = QJsonDocument::fromJson(buildCredit()).object();
    root.insert(QStringLiteral("programLicense"),
                QJsonObject{
                    {QStringLiteral("text"), QStringLiteral("Vellumora is free software.")},
                    {QStringLiteral("licenseName"),
                     QStringLiteral("GNU General Public License, version 3 or later")},
                    {QStringLiteral("licenseUrl"),
                     QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html")},
                });
    AboutView view(ApplicationInfo::fromJson(QJsonDocument(root).toJson()));
    view.show();

    QCOMPARE(view.programLicenseLabel().text(), QStringLiteral("Vellumora is free software."));
    QVERIFY(view.programLicenseLabel().isVisible());
    QCOMPARE(view.programLicenseLink().text(),
             QStringLiteral("<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">View the GNU "
                            "General Public License, version 3 or later</a>"));
    QVERIFY(view.programLicenseLink().isVisible());
    // The data's credit stays the data's own.
    QVERIFY(view.creditLabel().text().startsWith("Dictionary data is from the Ding"));

    // The same credit without a program license must hide both the label and its link.
    AboutView withoutIt(ApplicationInfo::fromJson(buildCredit()));
    withoutIt.show();
    QVERIFY(!withoutIt.programLicenseLabel().isVisible());
    QVERIFY(!withoutIt.programLicenseLink().isVisible());
}

// Emits the labels' signals directly, which stands in for a click and needs no visible window.
void AboutViewTest::linksOpenTheirAddresses()
{
    const AboutView view(ApplicationInfo::fromJson(buildCredit()));
    m_urls.opened.clear();

    // The address sent with the signal differs from the one in the credit, and the next is empty.
    // The recorder must still receive the credit's addresses, so what a link opens is decided by
    // the information file and not by the signal's argument.
    emit view.licenseLink().linkActivated(QStringLiteral("https://example.org/"));
    emit view.providerLink().linkActivated(QString());

    QCOMPARE(m_urls.opened,
             (QList<QUrl>{QUrl("https://www.gnu.org/licenses/old-licenses/gpl-2.0.html"),
                          QUrl("https://dict.tu-chemnitz.de/")}));
}

// Addresses that must not become links: other schemes than http and https, one without a scheme,
// and an empty one.
void AboutViewTest::addressesOtherThanWebAreLeftOut_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("a local file") << "file:///etc/passwd";
    QTest::newRow("a script") << "javascript:alert(1)";
    QTest::newRow("relative") << "licenses/gpl.html";
    QTest::newRow("empty") << "";
}

void AboutViewTest::addressesOtherThanWebAreLeftOut()
{
    QFETCH(QString, address);
    // Both names are filled in, so the address alone can be the reason that a link is missing.
    // There is no credit text either, which is why the credit label must be hidden too.
    AboutView view(ApplicationInfo::fromJson(informationFile({
        {QStringLiteral("licenseName"), QStringLiteral("GPL")},
        {QStringLiteral("licenseUrl"), address},
        {QStringLiteral("providerName"), QStringLiteral("here")},
        {QStringLiteral("providerUrl"), address},
    })));
    view.show();

    QVERIFY(!view.licenseLink().isVisible());
    QVERIFY(!view.providerLink().isVisible());
    QVERIFY(!view.creditLabel().isVisible());
}

// The word "license" is added after a name just when the name doesn't already hold it as a whole
// word, in either spelling. "CC BY-SA 4.0" gains it; "Open Government Licence" stays as it is.
void AboutViewTest::licenseLinkText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("a short name") << "CC BY-SA 4.0"
                                  << "View the CC BY-SA 4.0 license";
    QTest::newRow("a name that says License")
        << "GNU General Public License, version 2 or later"
        << "View the GNU General Public License, version 2 or later";
    QTest::newRow("British spelling") << "Open Government Licence"
                                      << "View the Open Government Licence";
    // "Licensedware" begins with the same letters but is another word, so a plain search for
    // "License" would wrongly leave the ending out.
    QTest::newRow("License inside a word") << "Licensedware 1.0"
                                           << "View the Licensedware 1.0 license";
}

void AboutViewTest::licenseLinkText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    // The qualification is needed: inside this class the plain name means the test function, which
    // hides the free function under test.
    QCOMPARE(settings::licenseLinkText(name), text);
}

void AboutViewTest::creditWrapsInTheNarrowestWindow()
{
    // The narrowest window less its padding.
    constexpr int width = 480 - 2 * 24;
    AboutView view(ApplicationInfo::fromJson(buildCredit()));
    // The width comes to 480 - 48 = 432 pixels. The height leaves room for the text to wrap.
    view.resize(width, 400);
    view.show();

    const QLabel& credit = view.creditLabel();
    QVERIFY(credit.width() <= width);
    // Measured with the label's own font, so the limit follows the machine's fonts: at a line
    // spacing of 17 pixels the label must be at least 51 high.
    const int lineHeight = QFontMetrics(credit.font()).lineSpacing();
    QVERIFY2(credit.height() >= 3 * lineHeight, "the credit is cut instead of wrapped");
    // The height that the text needs at its actual width must fit in the label, or its last lines
    // would be cut off.
    QVERIFY(credit.heightForWidth(credit.width()) <= credit.height());
}

// Reads the real file of this build, whose path and expected version are compiled in as macros, so
// a mismatch between the build's output and the parser shows up here.
void AboutViewTest::buildsInformationFileIsRead()
{
    QFile file(QStringLiteral(VELLUMORA_INFO_PATH));
    QVERIFY(file.open(QIODevice::ReadOnly));

    const ApplicationInfo info = ApplicationInfo::fromJson(file.readAll());

    QCOMPARE(info.version, QStringLiteral(VELLUMORA_VERSION));
    QVERIFY(info.programLicense.text.contains(QStringLiteral("GNU General Public License")));

    // In German where the file gives German, the rest as it is; English for any other language.
    file.seek(0);
    // The first readAll() left the file at its end; without the seek back to the start this would
    // read nothing.
    const QByteArray json = file.readAll();
    const ApplicationInfo german = ApplicationInfo::fromJson(json, QStringLiteral("de"));
    QVERIFY(german.dictionaryCredit.text.startsWith(QStringLiteral("Die Wörterbuchdaten")));
    QCOMPARE(german.dictionaryCredit.licenseName,
             QStringLiteral("GNU General Public License, Version 2 oder neuer"));
    // The provider's name is the same in both languages, so the German information must still
    // carry it and not leave it empty.
    QCOMPARE(german.dictionaryCredit.providerName, info.dictionaryCredit.providerName);
    QVERIFY(german.frequencyCredit.text.startsWith(QStringLiteral("Die Ergebnisse")));
    QVERIFY(german.programLicense.text.startsWith(QStringLiteral("Vellumora ist freie Software")));
    QCOMPARE(ApplicationInfo::fromJson(json, QStringLiteral("fr")).dictionaryCredit.text,
             info.dictionaryCredit.text);
    QCOMPARE(info.programLicense.licenseUrl, QUrl("https://www.gnu.org/licenses/gpl-3.0.html"));
    QVERIFY(!info.dictionaryCredit.text.isEmpty());
    QVERIFY(!info.dictionaryCredit.licenseName.isEmpty());
    // A default QUrl is not valid, so this fails when the address is missing as well as when it is
    // malformed.
    QVERIFY(info.dictionaryCredit.licenseUrl.isValid());
    QVERIFY(!info.dictionaryCredit.providerName.isEmpty());
    QVERIFY(info.dictionaryCredit.providerUrl.isValid());
    QVERIFY(info.frequencyCredit.text.contains(QStringLiteral("OpenSubtitles")));
    QVERIFY(!info.frequencyCredit.licenseName.isEmpty());
    QVERIFY(info.frequencyCredit.licenseUrl.isValid());
    QVERIFY(!info.frequencyCredit.providerName.isEmpty());
    QVERIFY(info.frequencyCredit.providerUrl.isValid());
}

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(AboutViewTest)

#include "tst_AboutView.moc"
