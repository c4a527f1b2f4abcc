#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vellumora {

namespace {

constexpr std::array<std::pair<const char*, CommandLineAction>, 8> options{{
    {"--toggle", CommandLineAction::toggle},
    {"--show", CommandLineAction::show},
    {"--settings", CommandLineAction::settings},
    {"--quit", CommandLineAction::quit},
    {"-h", CommandLineAction::help},
    {"--help", CommandLineAction::help},
    {"--version", CommandLineAction::version},
    {"--print", CommandLineAction::print},
}};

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

// Why `word` cannot be looked up, or nothing. White space around it is the lookup's to trim.
std::optional<QString> wordError(const QString& word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("--print needs a word to look up");
    }
    if (word.toUtf8().size() > longestPrintedWord) {
        return QStringLiteral("the word to look up is longer than %1 bytes")
            .arg(longestPrintedWord);
    }
    // Undecodable bytes of the argument were replaced on the way in; the replacement character
    // is in no word of either language.
    if (word.contains(QChar::ReplacementCharacter)) {
        return QStringLiteral("the word to look up is not valid UTF-8");
    }
    if (std::any_of(trimmed.begin(), trimmed.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        return QStringLiteral("the word to look up contains control characters");
    }
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    std::optional<QString> given;
    CommandLine result;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        const std::optional<CommandLineAction> action = actionOf(argument);
        if (!action) {
            return {CommandLineAction::start,
                    argument.startsWith(QLatin1Char('-'))
                        ? QStringLiteral("unknown option '%1'").arg(argument)
                        : QStringLiteral("unexpected argument '%1'").arg(argument)};
        }
        if (given) {
            return {CommandLineAction::start,
                    *given == argument
                        ? QStringLiteral("%1 is given twice").arg(argument)
                        : QStringLiteral("%1 and %2 cannot be combined").arg(*given, argument)};
        }
        given = argument;
        result.action = *action;
        if (*action == CommandLineAction::print) {
            if (++index == arguments.size()) {
                return {CommandLineAction::start,
                        QStringLiteral("--print needs a word to look up")};
            }
            result.word = arguments[index];
            if (const std::optional<QString> error = wordError(result.word)) {
                return {CommandLineAction::start, *error};
            }
        }
    }
    return result;
}

QString commandLineUsage()
{
    return QStringLiteral(
        "Usage: vellumora [OPTION]\n"
        "       vellumora --print WORD\n"
        "Look up English and German words in a panel that a global shortcut brings up.\n"
        "Without an option, starts Vellumora in the background, or shows the lookup panel of\n"
        "the one already running.\n"
        "\n"
        "Options:\n"
        "  --toggle     show the lookup panel, or hide it when it is visible\n"
        "  --show       show the lookup panel\n"
        "  --settings   open the settings\n"
        "  --quit       end the running Vellumora\n"
        "  --print WORD look WORD up and print the entries found, without the panel\n"
        "  -h, --help   print this help and exit\n"
        "  --version    print the version and exit\n"
        "\n"
        "--toggle, --show and --settings start Vellumora first when it is not running.\n"
        "Bind \"vellumora --toggle\" in the desktop's keyboard settings to bring up the panel\n"
        "with a shortcut that another program would otherwise take.\n"
        "--print needs no desktop session and no running Vellumora. It exits with 0 when\n"
        "entries were found, 1 when none were, 2 on a usage error and 3 when the dictionary\n"
        "cannot be read.\n");
}

} // namespace vellumora
