/*
 * Turns runs of command-line tools into answers about the desktop. Queries go through run, which
 * reduces a tool's end to success and output, and an empty optional then means that there is no
 * answer. windowOf finds the id that windowState takes, and windowIsViewable chains the two.
 * setPrimarySelection handles its own process because it has to feed text in. Nothing is
 * remembered between calls, so callers poll to see a change.
 */
#include "tests/e2e/DesktopTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace vellumora::test::desktop {

namespace {

// Bounds a hung tool, not the test's timing.
constexpr int toolTimeoutMilliseconds = 10000;

// The defaults describe a failed run, which is what run returns after a time-out.
struct ToolRun {
    bool succeeded = false;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // This is false as well when the program could not be started, so a missing tool also ends as
    // a failed run.
    if (!process.waitForFinished(toolTimeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The exit code means something only after a normal exit, so both are checked.
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// xdotool prints window ids in decimal; xwininfo takes them in any base.
std::optional<QString> firstWindowId(const ToolRun& result)
{
    if (!result.succeeded) {
        return std::nullopt;
    }
    // One id stands on each line: "123\n456\n" gives "123". Blank output gives an empty list and
    // so no window.
    const QStringList ids = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return ids.constFirst().trimmed();
}

} // namespace

QStringList missingTools()
{
    QStringList missing;
    for (const QString& tool :
         {QStringLiteral("xdotool"), QStringLiteral("xclip"), QStringLiteral("xwininfo")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            missing.append(tool);
        }
    }
    return missing;
}

bool xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments).succeeded;
}

std::optional<QString> clipboardText()
{
    // The output is kept untrimmed, so callers compare the exact text. Empty text is a value,
    // unlike a failed read.
    const ToolRun result =
        run(QStringLiteral("xclip"),
            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!result.succeeded) {
        return std::nullopt;
    }
    return result.output;
}

bool setPrimarySelection(const QString& text)
{
    QProcess process;
    // The background copy that serves the selection keeps no pipe of ours open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xclip"),
                  {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("primary")});
    process.write(text.toUtf8());
    // xclip reads its input up to the end, so without closing the channel it would wait until the
    // time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return false;
    }
    // xclip's request to own the selection may still be on its way to the server: it is the
    // owner once another client reads the text from it.
    return QTest::qWaitFor(
        [&text] {
            const ToolRun read =
                run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("primary")});
            // Compared exactly: " Hund\n" has to come back with its blank and its line break.
            return read.succeeded && read.output == text;
        },
        toolTimeoutMilliseconds);
}

std::optional<QString> windowOf(qint64 pid, const QString& title)
{
    // --all demands that process and title both match. Escaping the title and anchoring it at both
    // ends keeps a longer title, or one with special characters, from matching by accident.
    return firstWindowId(
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
             QString::number(pid), QStringLiteral("--name"),
             QLatin1Char('^') + QRegularExpression::escape(title) + '$'}));
}

std::optional<WindowState> windowState(const QString& windowId)
{
    const ToolRun result = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    if (!result.succeeded) {
        return std::nullopt;
    }
    // The multiline option lets ^ match at the start of each line of the report, not only at its
    // beginning.
    static const QRegularExpression heightLine(QStringLiteral(R"(^\s*Height:\s*(\d+))"),
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch height = heightLine.match(result.output);
    // A report without a height line gives 0.
    return WindowState{result.output.contains(QStringLiteral("Map State: IsViewable")),
                       height.hasMatch() ? height.captured(1).toInt() : 0};
}

std::optional<QString> focusedWindow()
{
    return firstWindowId(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}));
}

bool windowIsViewable(qint64 pid, const QString& title)
{
    const std::optional<QString> window = windowOf(pid, title);
    // The window may go between the two calls; the default state then counts as not viewable.
    return window && windowState(*window).value_or(WindowState{}).isViewable;
}

bool panelIsViewable(qint64 pid)
{
    return windowIsViewable(pid, panelTitle);
}

} // namespace vellumora::test::desktop
