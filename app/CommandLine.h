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
    wordList, // --word-list
    quit,     // --quit
    lookup,   // --lookup TEXT, --lookup=TEXT
    help,     // -h, --help
    version,  // --version
    print,    // --print WORD
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::start;
    // Why the arguments cannot be used, as one sentence fragment for "vellumora: …"; empty when
    // they can.
    QString error;
    // For `print` the word and for `lookup` the text, its runs of white space made single spaces
    // and trimmed.
    QString text;
};

// Reads the arguments after the program's name. At most one option is accepted: the options
// name different things to do, so two of them, or one given twice, are an error, as is any
// argument that is not an option of ours or the text of --lookup or --print. That text must be
// one the running instance can be asked to look up (see single_instance::lookupTextProblem), and
// the word of --print must not be blank.
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// The text printed for --help, ending with a newline.
[[nodiscard]] QString commandLineUsage();

} // namespace vellumora
