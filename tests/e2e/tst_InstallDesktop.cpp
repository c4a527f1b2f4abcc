/*
 * Installs the build with CMake into a temporary prefix and checks the result from outside: the
 * files, the launcher entry, the software centre description, the manual page, the shell
 * completion and a real lookup in the running program. main() prepares an X server and works out
 * whether the tests can run; initTestCase() then skips everything or installs once, and the tests
 * share that prefix. Standard tools validate the files, and the program's own help is the
 * reference for its options. The last test drives the installed program with key presses and reads
 * the clipboard.
 */
#include "core/DictionaryStore.h"
#include "tests/e2e/ApplicationProcess.h"
#include "tests/e2e/DesktopTools.h"
#include "tests/support/WaitForLookup.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

using namespace vellumora;
using namespace vellumora::test;

namespace {

const QString cmakeCommand = QStringLiteral(VELLUMORA_CMAKE_COMMAND);
const QString buildDirectory = QStringLiteral(VELLUMORA_BUILD_DIRECTORY);
// Relative to the prefix, like the paths in installsEachFile_data().
const QString entryPath = QStringLiteral("share/applications/org.vellumora.Vellumora.desktop");

// The outcome of a finished tool. The output holds both of its streams, so that a failed check can
// show the tool's own explanation.
struct ToolRun {
    bool succeeded = false;
    QString output;
};

// Bounds a hung tool; installing copies the whole dictionary.
ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        // Also reached when the program could not be started, where there is nothing to kill. The
        // second wait collects the killed process; the result then counts as failed, with no
        // output.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// Sends one key or combination, written as xdotool names it, to the X server of the test, where
// the focused window or a global shortcut receives it.
bool press(const QString& keys)
{
    return desktop::xdotool({QStringLiteral("key"), keys});
}

} // namespace

// The build installed into a prefix of the test's own, as a user installs it, and the installed
// program started from elsewhere on an X server of the test's own.
class InstallDesktopTest : public QObject {
    Q_OBJECT

public:
    explicit InstallDesktopTest(QString skipReason)
        : m_skipReason(std::move(skipReason))
    {
    }

private slots:
    void initTestCase();
    void installsEachFile_data();
    void installsEachFile();
    void launcherEntryIsValidAndStartsTheInstalledProgram();
    void softwareCentreDescriptionIsValidAndCurrent();
    void manualPageAndCompletionNameEveryOption();
    void installedProgramFindsItsDictionary();

private:
    // Empty when the tests can run; otherwise the reason main() found.
    QString m_skipReason;
    // Lives as long as the test object, so that every test sees the one installation; its
    // destructor deletes the directory.
    QTemporaryDir m_prefix;
};

void InstallDesktopTest::initTestCase()
{
    if (!m_skipReason.isEmpty()) {
        // A skip in initTestCase() makes Qt Test leave out all the test functions, so none of them
        // runs without an installation.
        QSKIP(qPrintable(m_skipReason));
    }
    QVERIFY(m_prefix.isValid());
    const ToolRun install = run(cmakeCommand, {QStringLiteral("--install"), buildDirectory,
                                               QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.succeeded, qPrintable(install.output));
}

void InstallDesktopTest::installsEachFile_data()
{
    QTest::addColumn<QString>("path");

    // Each path is also the name of its row, so a failure says which file is missing.
    for (const char* path :
         {"bin/vellumora", "share/vellumora/Dictionary.sqlite3", "share/vellumora/Info.json",
          "share/vellumora/Dictionary-LICENSE.txt",
          "share/applications/org.vellumora.Vellumora.desktop",
          "share/icons/hicolor/scalable/apps/org.vellumora.Vellumora.svg",
          "share/metainfo/org.vellumora.Vellumora.metainfo.xml", "share/man/man1/vellumora.1",
          "share/bash-completion/completions/vellumora"}) {
        QTest::newRow(path) << QString::fromLatin1(path);
    }
}

void InstallDesktopTest::installsEachFile()
{
    QFETCH(QString, path);

    const QFileInfo file(QDir(m_prefix.path()).filePath(path));
    QVERIFY(file.isFile());
    QVERIFY(file.size() > 0);
}

void InstallDesktopTest::launcherEntryIsValidAndStartsTheInstalledProgram()
{
    const QString entry = QDir(m_prefix.path()).filePath(entryPath);
    const ToolRun validation = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validation.succeeded, qPrintable(validation.output));

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString program = QDir(m_prefix.path()).filePath(QStringLiteral("bin/vellumora"));
    // The entry must name the program by its full path under this prefix. contains() compares
    // whole lines, so an Exec line of an action, which ends in an option, does not count.
    QVERIFY(lines.contains(QStringLiteral("Exec=") + program));
    QVERIFY(lines.contains(QStringLiteral("Icon=org.vellumora.Vellumora")));
    // The launcher's menu for the entry offers the lookup, the word list and the settings.
    QVERIFY(lines.contains(QStringLiteral("Actions=look-up;word-list;settings;")));
    // indexOf() gives -1 for a missing group, and mid() would then compare the first lines of the
    // file; the check below rules that out.
    const qsizetype lookUp = lines.indexOf(QStringLiteral("[Desktop Action look-up]"));
    const qsizetype wordList = lines.indexOf(QStringLiteral("[Desktop Action word-list]"));
    const qsizetype settings = lines.indexOf(QStringLiteral("[Desktop Action settings]"));
    QVERIFY(lookUp >= 0 && wordList >= 0 && settings >= 0);
    // Takes the two lines right after the group's heading: with the heading at index 20, those at
    // 21 and 22. Name and Exec must therefore follow it at once and in this order.
    QCOMPARE(lines.mid(lookUp + 1, 2),
             (QStringList{QStringLiteral("Name=Look Up"), "Exec=" + program + " --show"}));
    QCOMPARE(lines.mid(wordList + 1, 2),
             (QStringList{QStringLiteral("Name=Word List"), "Exec=" + program + " --word-list"}));
    QCOMPARE(lines.mid(settings + 1, 2),
             (QStringList{QStringLiteral("Name=Settings"), "Exec=" + program + " --settings"}));
}

void InstallDesktopTest::softwareCentreDescriptionIsValidAndCurrent()
{
    const QString metainfo =
        QDir(m_prefix.path())
            .filePath(QStringLiteral("share/metainfo/org.vellumora.Vellumora.metainfo.xml"));
    // Without the network: the screenshots' addresses are not fetched.
    const ToolRun validation =
        run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--explain"), metainfo});
    QVERIFY2(validation.succeeded, qPrintable(validation.output));

    // A software centre shows the newest release as the version it installs.
    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // match() stops at the first release in the file, so the newest one has to be listed first,
    // with version as its first attribute.
    const QRegularExpressionMatch newest =
        QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(text);
    QVERIFY(newest.hasMatch());
    QCOMPARE(newest.captured(1), QStringLiteral(VELLUMORA_VERSION));
    QVERIFY(text.contains(QStringLiteral("<binary>vellumora</binary>")));
    // The closing "<" makes sure that the identifier ends there and nothing follows it.
    QVERIFY(text.contains(
        QStringLiteral("<launchable type=\"desktop-id\">org.vellumora.Vellumora.desktop<")));
}

// The options as the program's own help lists them; the manual page and the completion follow
// that list, so an option added to the program and forgotten in either fails here.
void InstallDesktopTest::manualPageAndCompletionNameEveryOption()
{
    const QDir prefix(m_prefix.path());
    // The help needs no desktop session, so the program simply runs to its end like a tool.
    const ToolRun help =
        run(prefix.filePath(QStringLiteral("bin/vellumora")), {QStringLiteral("--help")});
    QVERIFY2(help.succeeded, qPrintable(help.output));
    QSet<QString> options;
    // Whole options, hyphens inside included (--word-list).
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(--[a-z]+(?:-[a-z]+)*|-h)\\b"));
    for (const QRegularExpressionMatch& match : option.globalMatch(help.output)) {
        options.insert(match.captured(1));
    }
    // With no options found the loop below would check nothing and pass, so a help text that the
    // pattern no longer fits must fail here.
    QVERIFY2(options.size() >= 9, qPrintable(help.output));

    const QString manualPage = prefix.filePath(QStringLiteral("share/man/man1/vellumora.1"));
    // With these arguments mandoc only checks the page, and it reports failure from warnings
    // upwards.
    const ToolRun lint = run(QStringLiteral("mandoc"),
                             {QStringLiteral("-T"), QStringLiteral("lint"), QStringLiteral("-W"),
                              QStringLiteral("warning"), manualPage});
    QVERIFY2(lint.succeeded, qPrintable(lint.output));
    QFile page(manualPage);
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The page spells each hyphen of an option as \-, so that it is not set as a dash.
    const QString source = QString::fromUtf8(page.readAll());
    for (const QString& name : std::as_const(options)) {
        QString spelt = name;
        spelt.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        // The whole option: \-h inside \-\-help is not it.
        const QRegularExpression described(
            QStringLiteral("(?<![\\w-])%1(?![\\w\\\\])").arg(QRegularExpression::escape(spelt)));
        QVERIFY2(source.contains(described),
                 qPrintable(name + QStringLiteral(" is not described in the manual page")));
    }

    // What bash offers after "vellumora " and a Tab.
    const QString completion =
        prefix.filePath(QStringLiteral("share/bash-completion/completions/vellumora"));
    // Plays the part of bash: $0 is the completion file, sourcing it defines _vellumora, and the
    // words say that the cursor is on an empty first argument. The function leaves its offers in
    // COMPREPLY, which is printed one to a line.
    const ToolRun offered =
        run(QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("source \"$0\"; COMP_WORDS=(vellumora ''); COMP_CWORD=1; _vellumora; "
                            "printf '%s\\n' \"${COMPREPLY[@]}\""),
             completion});
    QVERIFY2(offered.succeeded, qPrintable(offered.output));
    const QStringList offeredOptions = offered.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Equal sets work both ways: an option missing from the completion fails, and so does an offer
    // that the help does not list. An error message from bash lands in the same output and fails
    // as well.
    QCOMPARE(QSet<QString>(offeredOptions.begin(), offeredOptions.end()), options);
}

// Looks up a word in the installed program as a user would, by keyboard alone, and compares the
// clipboard with what the installed dictionary says.
void InstallDesktopTest::installedProgramFindsItsDictionary()
{
    const QDir prefix(m_prefix.path());
    // What Return is to copy: the first translation of the first result.
    DictionaryStore store(50, 10,
                          prefix.filePath(QStringLiteral("share/vellumora/Dictionary.sqlite3")));
    // Worked out from the installed dictionary, so the test does not depend on one particular
    // translation. The word must be the same as the one typed below.
    const QString wanted = test::copiedByReturn(store, QStringLiteral("haus"));
    QVERIFY(!wanted.isEmpty());

    // Started from a folder that has nothing to do with the installation.
    const QTemporaryDir elsewhere;
    const QTemporaryDir configHome;
    const QTemporaryDir runtime;
    QVERIFY(elsewhere.isValid() && configHome.isValid() && runtime.isValid());
    const QString previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    // Set in the test's own environment around the start only. The result of start() is kept and
    // checked later, because a failing QVERIFY returns at once and would leave the variable and
    // the current directory changed for what follows.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    ApplicationProcess application(prefix.filePath(QStringLiteral("bin/vellumora")),
                                   QString::fromLocal8Bit(qgetenv("DISPLAY")), configHome.path());
    const bool started = application.start();
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(QDir::setCurrent(previousDirectory));
    QVERIFY(started);
    // Waits for the line on standard error that reports the launch, since a shortcut pressed
    // earlier could go unheard. This is why main() skips the tests where a system log would take
    // that line.
    QVERIFY2(application.waitForLine(launchedLine()), qPrintable(application.standardError()));

    QVERIFY(press(QStringLiteral("alt+space")));
    std::optional<QString> panel;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Looked up afresh on each try until the window exists and has the focus; keys typed
            // before that would go elsewhere.
            panel = desktop::windowOf(application.pid(), desktop::panelTitle);
            return panel && desktop::focusedWindow() == panel;
        },
        eventTimeoutMilliseconds));
    // The height with no results listed, which has to be read before typing; the wait below
    // compares against it.
    const int searchRowHeight =
        desktop::windowState(*panel).value_or(desktop::WindowState{}).height;
    QVERIFY(desktop::xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), "haus"}));
    // The panel grows when the results are listed.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const std::optional<desktop::WindowState> state = desktop::windowState(*panel);
            return state && state->height != searchRowHeight;
        },
        eventTimeoutMilliseconds));
    // Return copies the first result, so it must come after the results are listed.
    QVERIFY(press(QStringLiteral("Return")));
    // The copy happens in another process, so the clipboard is polled. It has to be read while the
    // application runs, because under X the owner of a selection hands out its content.
    QVERIFY(QTest::qWaitFor([&] { return desktop::clipboardText() == wanted; },
                            eventTimeoutMilliseconds));

    // SIGTERM must lead to an orderly end: exit code 0, not death by the signal.
    application.sendSignal(SIGTERM);
    QVERIFY(application.waitForExit());
    QCOMPARE(application.exitCode(), 0);
}

// Written out instead of using a Qt Test macro, because the server must surround the application
// object and the reason to skip must reach the test object.
int main(int argc, char** argv)
{
    // Started before the application object and stopped after it.
    const test::XvfbServer server;
    QString skipReason = test::prepareDesktopSession(
        server, {QStringLiteral("xdotool"), QStringLiteral("xclip"), QStringLiteral("xwininfo"),
                 QStringLiteral("desktop-file-validate"), QStringLiteral("appstreamcli"),
                 QStringLiteral("mandoc"), QStringLiteral("bash")});
    // Asked only when nothing else stands in the way, so that an earlier reason is the one
    // reported.
    if (skipReason.isEmpty() && QFileInfo(QStringLiteral("/dev/log")).exists()) {
        // The application then logs to the system log, where the test cannot read it.
        skipReason =
            QStringLiteral("a system log is reachable, so the log is not on standard error");
    }
    QCoreApplication application(argc, argv);
    InstallDesktopTest test(skipReason);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstallDesktop.moc"
