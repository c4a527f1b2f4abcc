#pragma once

#include <QString>
#include <QStringList>

namespace vellumora {

// What the user asked for on the command line.
enum class CommandLineAction {
    start,    // no option: start, or show the running instance's lookup panel
    toggle,   // --toggle
    show,     // --show
    settings, // --settings
    quit,     // --quit
    help,     // -h, --help
    version,  // --version
    print,    // --print WORD
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::start;
    // Why the arguments cannot be used, as one sentence fragment for "vellumora: …"; empty when
    // they can.
    QString error;
    // The word that --print looks up, as given.
    QString word = {};
};

// Reads the arguments after the program's name. At most one option is accepted: the options
// name different things to do, so two of them, or one given twice, are an error, as is any
// argument that is not an option of ours. --print takes the argument after it as the word to
// look up, whatever it is, and refuses a word that cannot be one: blank, longer than
// `longestPrintedWord` bytes, not valid UTF-8 (which reaches here as U+FFFD), or holding control
// characters inside it.
inline constexpr qsizetype longestPrintedWord = 1000;
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// The text printed for --help, ending with a newline.
[[nodiscard]] QString commandLineUsage();

} // namespace vellumora
