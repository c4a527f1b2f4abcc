/*
 * Checks how AppSettings loads, writes and announces a hotkey binding and two switches kept in a
 * QSettings store. Each test gets a fresh INI file path from init(), fills the file through one
 * QSettings object where it needs stored values, and then builds the settings on another one.
 * Handlers read the store while they are being called, which shows that a value is written before
 * its change is announced. The user-scope lookup is redirected to a temporary directory before
 * anything opens it.
 */
#include "settings/AppSettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vellumora;

namespace {

const QString keyCodeKey = QStringLiteral("hotKeyCode");
const QString modifiersKey = QStringLiteral("hotKeyModifiers");
const QString lookUpSelectionKey = QStringLiteral("lookUpSelection");
const QString keepHistoryKey = QStringLiteral("keepHistory");
// Key code 40 with two modifier bits that combine to 4608, the number the tests below expect in
// the store.
constexpr HotKeyBinding controlShiftK{40, controlKey | shiftKey};

// The switch that `key` stores, read and written through its own accessors.
bool switchOf(const AppSettings& settings, const QString& key)
{
    // Any key other than keepHistoryKey is taken as the look-up switch, so a third switch would
    // need its own branch here and in setSwitch().
    return key == keepHistoryKey ? settings.keepsHistory() : settings.looksUpSelection();
}

void setSwitch(AppSettings& settings, const QString& key, bool enabled)
{
    if (key == keepHistoryKey) {
        settings.setKeepsHistory(enabled);
    } else {
        settings.setLooksUpSelection(enabled);
    }
}

} // namespace

class AppSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadsTheStoredBinding_data();
    void loadsTheStoredBinding();
    void newBindingIsWrittenThenReported();
    void equalBindingChangesNothing_data();
    void equalBindingChangesNothing();
    void userConfigurationIsRead();
    void loadsTheSwitches_data();
    void loadsTheSwitches();
    void switchIsWrittenThenSignalled_data();
    void switchIsWrittenThenSignalled();

private:
    // A settings file of the test's own, written and read the way the application does.
    [[nodiscard]] std::unique_ptr<QSettings> openStore() const
    {
        // QSettings objects on the same path in one process see each other's changes at once, and
        // destroying one flushes its changes to the file.
        return std::make_unique<QSettings>(m_storePath, QSettings::IniFormat);
    }

    // Both directories delete themselves with the test object, so no settings file outlives the
    // run.
    QTemporaryDir m_configurationHome;
    QTemporaryDir m_storeDirectory;
    QString m_storePath;
};

void AppSettingsTest::initTestCase()
{
    // A failure here skips all test functions, so none runs against the real user configuration.
    QVERIFY(m_configurationHome.isValid());
    // Before the first settings object of the user scope, which reads it once.
    qputenv("XDG_CONFIG_HOME", m_configurationHome.path().toLocal8Bit());
}

void AppSettingsTest::init()
{
    QVERIFY(m_storeDirectory.isValid());
    // The name joins the function and data row, as in "loadsTheSwitches_keepHistory: on.conf", so
    // each row starts with an empty store. Without a data row the tag is null and adds nothing,
    // which leaves a name ending in "_.conf".
    m_storePath = m_storeDirectory.filePath(
        QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_') +
        QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".conf"));
}

void AppSettingsTest::loadsTheStoredBinding_data()
{
    QTest::addColumn<QVariant>("storedKeyCode"); // invalid: absent
    QTest::addColumn<QVariant>("storedModifiers");
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");

    const quint32 defaultCode = HotKeyBinding::defaultBinding.keyCode;
    const quint32 defaultModifiers = HotKeyBinding::defaultBinding.modifiers;
    QTest::newRow("nothing stored") << QVariant() << QVariant() << defaultCode << defaultModifiers;
    // Half a binding counts as none: a stored 40 without modifiers gives the whole default, not 40
    // combined with the default modifiers.
    QTest::newRow("only the key code")
        << QVariant(40) << QVariant() << defaultCode << defaultModifiers;
    QTest::newRow("only the modifiers")
        << QVariant() << QVariant(4608) << defaultCode << defaultModifiers;
    QTest::newRow("both") << QVariant(40) << QVariant(4608) << 40u << 4608u;
    QTest::newRow("both 0, loaded unchecked") << QVariant(0) << QVariant(0) << 0u << 0u;
    // Only the low 32 bits survive: 0x100000031 becomes 0x31, which is 49, and 0x7000000800
    // becomes 0x800, which is 2048.
    QTest::newRow("wider than 32 bits")
        << QVariant(Q_INT64_C(0x100000031)) << QVariant(Q_INT64_C(0x7000000800)) << 49u << 2048u;
    // Negative numbers wrap modulo 2^32, so -1 becomes 4294967295.
    QTest::newRow("negative") << QVariant(-1) << QVariant(-2) << 0xFFFFFFFFu << 0xFFFFFFFEu;
    // Text that is no number reads as 0 and does not bring back the default, because both keys are
    // present.
    QTest::newRow("not a number") << QVariant("Space") << QVariant(2048) << 0u << 2048u;
}

void AppSettingsTest::loadsTheStoredBinding()
{
    QFETCH(QVariant, storedKeyCode);
    QFETCH(QVariant, storedModifiers);
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    {
        // The inner scope destroys the writer, and so flushes the file, before the store under
        // test is opened.
        const std::unique_ptr<QSettings> writer = openStore();
        if (storedKeyCode.isValid()) {
            writer->setValue(keyCodeKey, storedKeyCode);
        }
        if (storedModifiers.isValid()) {
            writer->setValue(modifiersKey, storedModifiers);
        }
    }
    const std::unique_ptr<QSettings> store = openStore();
    // Taken before the settings object exists, so the comparison below shows that loading adds no
    // keys, not even for defaults.
    const QStringList storedKeys = store->allKeys();

    const AppSettings settings(*store);

    QCOMPARE(settings.hotKeyBinding(), (HotKeyBinding{keyCode, modifiers}));
    QCOMPARE(store->allKeys(), storedKeys);
    // An absent key yields an invalid QVariant, which equals the invalid value in the row. Odd
    // stored values must also stay as they were, not be corrected on load.
    QCOMPARE(store->value(keyCodeKey), storedKeyCode);
    QCOMPARE(store->value(modifiersKey), storedModifiers);
}

void AppSettingsTest::newBindingIsWrittenThenReported()
{
    const std::unique_ptr<QSettings> store = openStore();
    AppSettings settings(*store);
    QSignalSpy changes(&settings, &AppSettings::hotKeyBindingChanged);
    QList<HotKeyBinding> reported;
    QList<QVariantList> storedWhenReported;
    settings.setOnHotKeyChange([&](const HotKeyBinding& binding) {
        reported.append(binding);
        // Reading the store inside the handler captures the order: had the report come before the
        // write, these values would be invalid.
        storedWhenReported.append({store->value(keyCodeKey), store->value(modifiersKey)});
    });

    settings.setHotKeyBinding(controlShiftK);

    QCOMPARE(settings.hotKeyBinding(), controlShiftK);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(reported, QList<HotKeyBinding>{controlShiftK});
    QCOMPARE(storedWhenReported.size(), 1);
    QCOMPARE(storedWhenReported[0][0].toLongLong(), 40);
    QCOMPARE(storedWhenReported[0][1].toLongLong(), 4608);
    store->sync();
    const AppSettings reloaded(*openStore());
    QCOMPARE(reloaded.hotKeyBinding(), controlShiftK);
}

void AppSettingsTest::equalBindingChangesNothing_data()
{
    QTest::addColumn<bool>("isStored");
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<quint32>("modifiers");

    // Setting the default explicitly must not turn an implied default into stored keys.
    QTest::newRow("default while nothing is stored")
        << false << HotKeyBinding::defaultBinding.keyCode
        << HotKeyBinding::defaultBinding.modifiers;
    QTest::newRow("stored binding again")
        << true << controlShiftK.keyCode << controlShiftK.modifiers;
}

void AppSettingsTest::equalBindingChangesNothing()
{
    QFETCH(bool, isStored);
    QFETCH(quint32, keyCode);
    QFETCH(quint32, modifiers);
    const HotKeyBinding binding{keyCode, modifiers};
    if (isStored) {
        const std::unique_ptr<QSettings> writer = openStore();
        // Stored before the settings object is built, so it loads this binding and the later call
        // brings nothing new.
        writer->setValue(keyCodeKey, keyCode);
        writer->setValue(modifiersKey, modifiers);
    }
    const std::unique_ptr<QSettings> store = openStore();
    AppSettings settings(*store);
    QSignalSpy changes(&settings, &AppSettings::hotKeyBindingChanged);
    int reports = 0;
    settings.setOnHotKeyChange([&](const HotKeyBinding&) { ++reports; });
    // Changed behind the settings' back: a write of the same binding would put it back.
    if (isStored) {
        openStore()->setValue(keyCodeKey, 7);
    }

    settings.setHotKeyBinding(binding);
    store->sync();

    // The settings still hold 40 although the file now says 7, so equality is judged against the
    // loaded value and not against the store.
    QCOMPARE(settings.hotKeyBinding(), binding);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(reports, 0);
    if (isStored) {
        QCOMPARE(store->value(keyCodeKey).toLongLong(), 7);
    } else {
        QVERIFY(store->allKeys().isEmpty());
    }
}

void AppSettingsTest::userConfigurationIsRead()
{
    {
        // The path is spelled out under the redirected configuration home, so this test fails if
        // userConfiguration() starts looking elsewhere.
        QSettings writer(m_configurationHome.filePath(QStringLiteral("vellumora/vellumora.conf")),
                         QSettings::IniFormat);
        writer.setValue(keyCodeKey, controlShiftK.keyCode);
        writer.setValue(modifiersKey, controlShiftK.modifiers);
    }

    const std::unique_ptr<QSettings> defaults = userConfiguration();
    const AppSettings settings(*defaults);

    QCOMPARE(settings.hotKeyBinding(), controlShiftK);
}

void AppSettingsTest::loadsTheSwitches_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");

    // Two keys with four rows each give eight rows; the key is part of the row name to keep names,
    // and with them the store files, distinct.
    for (const QString& key : {lookUpSelectionKey, keepHistoryKey}) {
        const QByteArray name = key.toLatin1();
        QTest::addRow("%s: nothing stored", name.constData()) << key << QVariant() << true;
        QTest::addRow("%s: off", name.constData()) << key << QVariant(false) << false;
        QTest::addRow("%s: on", name.constData()) << key << QVariant(true) << true;
        // Text that is no Boolean must leave the switch on, the same result as with nothing
        // stored.
        QTest::addRow("%s: no Boolean", name.constData())
            << key << QVariant(QStringLiteral("maybe")) << true;
    }
}

void AppSettingsTest::loadsTheSwitches()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    if (stored.isValid()) {
        // The temporary QSettings dies at the end of this statement, which writes the file before
        // it is opened again.
        openStore()->setValue(key, stored);
    }

    const std::unique_ptr<QSettings> store = openStore();
    const AppSettings settings(*store);

    QCOMPARE(switchOf(settings, key), expected);
    // Each switch reads its own key only.
    const QString other = key == keepHistoryKey ? lookUpSelectionKey : keepHistoryKey;
    // The other key was not stored, so its switch must be on even in the row that turns this one
    // off.
    QCOMPARE(switchOf(settings, other), true);
}

void AppSettingsTest::switchIsWrittenThenSignalled_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("lookUpSelection") << lookUpSelectionKey;
    QTest::newRow("keepHistory") << keepHistoryKey;
}

void AppSettingsTest::switchIsWrittenThenSignalled()
{
    QFETCH(QString, key);
    const std::unique_ptr<QSettings> store = openStore();
    AppSettings settings(*store);
    QList<QVariant> storedWhenSignalled;
    // Both signals feed the same recorder, so a signal from the wrong switch would raise the count
    // as well. The captured locals outlive the connections, because `settings` is destroyed before
    // them.
    const auto record = [&] { storedWhenSignalled.append(store->value(key)); };
    connect(&settings, &AppSettings::looksUpSelectionChanged, this, record);
    connect(&settings, &AppSettings::keepsHistoryChanged, this, record);

    // True is already the value in force with nothing stored, so this call must neither write nor
    // signal.
    setSwitch(settings, key, true);
    QVERIFY(store->allKeys().isEmpty());
    setSwitch(settings, key, false);
    // Repeats the value just set; the single recorded signal below belongs to the first of the two
    // calls.
    setSwitch(settings, key, false);

    QCOMPARE(storedWhenSignalled.size(), 1);
    QCOMPARE(storedWhenSignalled[0].toBool(), false);
    // Exactly one key shows that changing one switch does not write the other's default.
    QCOMPARE(store->allKeys(), QStringList{key});
    store->sync();
    const std::unique_ptr<QSettings> reopened = openStore();
    QCOMPARE(switchOf(AppSettings(*reopened), key), false);
}

// Runs on a QCoreApplication, so the test needs no display. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AppSettingsTest)

#include "tst_AppSettings.moc"
