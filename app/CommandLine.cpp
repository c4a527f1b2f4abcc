/*
 * Turns the program's arguments into one action, with a text where the action takes one, and holds
 * the help text. parseCommandLine reads from left to right and stops at the first problem,
 * returning a fresh result that carries the message. Such a result has the action `start`, the
 * same as an empty command line, so a caller must look at `error` before `action`.
 */
#include "app/CommandLine.h"

#include "app/SingleInstanceProtocol.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vellumora {

namespace {

// --lookup is missing because parseCommandLine recognises its two spellings itself. The array's
// size is written out: an entry added without raising it does not compile, and a size too large
// leaves entries with a null name.
constexpr std::array<std::pair<const char*, CommandLineAction>, 9> options{{
    {"--toggle", CommandLineAction::toggle},
    {"--show", CommandLineAction::show},
    {"--settings", CommandLineAction::settings},
    {"--word-list", CommandLineAction::wordList},
    {"--quit", CommandLineAction::quit},
    {"-h", CommandLineAction::help},
    {"--help", CommandLineAction::help},
    {"--version", CommandLineAction::version},
    {"--print", CommandLineAction::print},
}};

// Matches the whole argument, case included. "--Toggle" and "--print=Haus" therefore give nothing
// and end as unknown options.
std::optional<CommandLineAction> actionOf(const QString& argument)
{
    const auto* const found =
        std::find_if(options.begin(), options.end(), [&argument](const auto& option) {
            return argument == QLatin1String(option.first);
        });
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

const QString lookupOption = QStringLiteral("--lookup");
const QString lookupOptionWithValue = QStringLiteral("--lookup=");
const QString printOption = QStringLiteral("--print");

} // namespace

// An empty list skips the loop and gives the default result: `start`, no error, no text.
CommandLine parseCommandLine(const QStringList& arguments)
{
    // The option accepted so far, by name, so that a second one can be reported together with it.
    std::optional<QString> given;
    CommandLine result;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        // A copy, because the "--lookup=TEXT" form is cut down to its option name below.
        QString argument = arguments[index];
        std::optional<CommandLineAction> action = actionOf(argument);
        // The text that --lookup shows or --print prints, which either takes from the argument
        // after it whatever that is.
        std::optional<QString> text;
        if (argument == lookupOption || argument == printOption) {
            if (index + 1 == arguments.size()) {
                return {CommandLineAction::start,
                        argument == printOption
                            ? QCoreApplication::translate("CommandLine",
                                                          "--print needs a word to look up")
                            : QCoreApplication::translate("CommandLine",
                                                          "--lookup needs the text to look up"),
                        {}};
            }
            // Stepping the index here keeps the loop from reading the text as an argument of its
            // own: "--lookup --toggle" looks up "--toggle" and is no combination of options.
            text = arguments[++index];
            action = argument == printOption ? CommandLineAction::print : CommandLineAction::lookup;
        } else if (argument.startsWith(lookupOptionWithValue)) {
            text = argument.sliced(lookupOptionWithValue.size());
            // With the bare name, "--lookup=a --lookup b" is reported as --lookup given twice, and
            // messages do not quote the text.
            argument = lookupOption;
            action = CommandLineAction::lookup;
        }
        if (text) {
            // Judges the text as it was typed, before white space is simplified; an empty answer
            // means that it can be used.
            if (const QString problem = single_instance::lookupTextProblem(*text);
                !problem.isEmpty()) {
                return {CommandLineAction::start, problem, {}};
            }
            // An empty --lookup empties the panel; an empty --print has nothing to print.
            if (action == CommandLineAction::print && text->trimmed().isEmpty()) {
                return {
                    CommandLineAction::start,
                    QCoreApplication::translate("CommandLine", "--print needs a word to look up"),
                    {}};
            }
            // "  ice   cream " becomes "ice cream". Should a later check fail, this text is
            // dropped, as the error is returned in a new result.
            result.text = text->simplified();
        }
        // Only the leading dash decides the wording: "--foo" is an unknown option, while "foo" or
        // an empty argument is an unexpected one.
        if (!action) {
            return {CommandLineAction::start,
                    argument.startsWith(QLatin1Char('-'))
                        ? QCoreApplication::translate("CommandLine", "unknown option '%1'")
                              .arg(argument)
                        : QCoreApplication::translate("CommandLine", "unexpected argument '%1'")
                              .arg(argument),
                    {}};
        }
        // Names are compared as spelled: "--show --show" is given twice, while "-h --help" cannot
        // be combined although both mean help.
        if (given) {
            return {
                CommandLineAction::start,
                *given == argument
                    ? QCoreApplication::translate("CommandLine", "%1 is given twice").arg(argument)
                    : QCoreApplication::translate("CommandLine", "%1 and %2 cannot be combined")
                          .arg(*given, argument),
                {}};
        }
        given = argument;
        result.action = *action;
    }
    return result;
}

// Translated at the time of the call, so a translator has to be installed before it. The options
// and exit statuses are written out by hand here and must follow changes to the table above and to
// PrintStatus.
QString commandLineUsage()
{
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: vellumora [OPTION]\n"
        "       vellumora --print WORD\n"
        "Look up English and German words in a panel that a global shortcut brings up.\n"
        "Without an option, starts Vellumora in the background, or shows the lookup panel of\n"
        "the one already running.\n"
        "\n"
        "Options:\n"
        "  --toggle        show the lookup panel, or hide it when it is visible\n"
        "  --show          show the lookup panel\n"
        "  --lookup TEXT   show the lookup panel with TEXT looked up; an empty TEXT empties it\n"
        "  --settings      open the settings\n"
        "  --word-list     open the word list: the words looked up and starred\n"
        "  --quit          end the running Vellumora\n"
        "  --print WORD    look WORD up and print the entries found, without the panel\n"
        "  -h, --help      print this help and exit\n"
        "  --version       print the version and exit\n"
        "\n"
        "--toggle, --show, --lookup, --settings and --word-list start Vellumora first when\n"
        "it is not running.\n"
        "Bind \"vellumora --toggle\" in the desktop's keyboard settings to bring up the panel\n"
        "with a shortcut that another program would otherwise take.\n"
        "--print needs no desktop session and no running Vellumora. It exits with 0 when\n"
        "entries were found, 1 when none were, 2 on a usage error and 3 when the dictionary\n"
        "cannot be read.\n");
}

} // namespace vellumora
