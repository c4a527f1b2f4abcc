// The command line's reader, fed any arguments, and what it lets through to --lookup and
// --print: a text the running instance can be asked to look up.

#include "app/CommandLine.h"
#include "app/SingleInstanceProtocol.h"
#include "fuzz/FuzzInput.h"

using namespace vellumora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    // Up to four arguments, each an option's spelling or any text.
    QStringList arguments;
    for (int count = input.byte() % 5; count > 0; --count) {
        static const QStringList options{
            QStringLiteral("--lookup"),  QStringLiteral("--print"),  QStringLiteral("--toggle"),
            QStringLiteral("--lookup="), QStringLiteral("--print="), QStringLiteral("-h"),
        };
        const uint8_t choice = input.byte();
        if (choice < options.size() * 2) {
            arguments.append(options.at(choice % options.size()));
        } else if (choice < options.size() * 3) {
            arguments.append(options.at(choice % options.size()) + input.text());
        } else {
            arguments.append(input.text());
        }
    }

    const CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        return 0;
    }
    if (line.action == CommandLineAction::lookup || line.action == CommandLineAction::print) {
        FUZZ_CHECK(line.text == line.text.simplified());
        FUZZ_CHECK(single_instance::lookupTextProblem(line.text).isEmpty());
    }
    if (line.action == CommandLineAction::print) {
        FUZZ_CHECK(!line.text.isEmpty());
    }
    // A lookup goes to the running instance: it must arrive as it was asked.
    if (line.action == CommandLineAction::lookup) {
        single_instance::Request request;
        request.command = single_instance::Command::lookup;
        request.text = line.text;
        const single_instance::ParseResult sent =
            single_instance::parseRequest(single_instance::encodeRequest(request));
        FUZZ_CHECK(sent.status == single_instance::ParseStatus::complete);
        FUZZ_CHECK(sent.request.text == line.text);
    }
    return 0;
}
