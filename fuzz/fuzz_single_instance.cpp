// The single-instance socket's request decoder, fed what any process of the user may send: any
// bytes, of any length, cut at any point.

#include "app/SingleInstanceProtocol.h"
#include "fuzz/FuzzInput.h"

using namespace vellumora::single_instance;
using vellumora::fuzz::FuzzInput;

namespace {

// What was received so far, as the server reads it after each chunk.
void checkReceived(QByteArrayView received)
{
    const ParseResult parsed = parseRequest(received);
    if (parsed.status != ParseStatus::complete) {
        return;
    }
    const Request& request = parsed.request;
    FUZZ_CHECK(request.command == Command::lookup || request.text.isEmpty());
    FUZZ_CHECK(lookupTextProblem(request.text).isEmpty());

    // A decoded request re-encodes to the same meaning.
    const QByteArray encoded = encodeRequest(request);
    const ParseResult again = parseRequest(encoded);
    FUZZ_CHECK(again.status == ParseStatus::complete);
    FUZZ_CHECK(again.request == request);

    // Every part of it before its newline is a request still on its way.
    for (const qsizetype cut : {qsizetype{0}, received.size() / 2, received.size() - 1}) {
        FUZZ_CHECK(parseRequest(received.first(cut)).status == ParseStatus::incomplete);
    }
}

// What another start sends: the server must read back the command and text it was given.
void checkEncoded(FuzzInput& input)
{
    Request request;
    request.command = static_cast<Command>(input.byte() % 5);
    request.startupId = input.bytes();
    request.activationToken = input.bytes();
    if (request.command == Command::lookup) {
        request.text = input.text();
        if (!lookupTextProblem(request.text).isEmpty()) {
            return; // the command line refuses such a text before it is sent
        }
    }
    const ParseResult parsed = parseRequest(encodeRequest(request));
    FUZZ_CHECK(parsed.status == ParseStatus::complete);
    FUZZ_CHECK(parsed.request.command == request.command);
    FUZZ_CHECK(parsed.request.text == request.text);
    FUZZ_CHECK(parsed.request.startupId.isEmpty() || parsed.request.startupId == request.startupId);
    FUZZ_CHECK(parsed.request.activationToken.isEmpty() ||
               parsed.request.activationToken == request.activationToken);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView received(reinterpret_cast<const char*>(data),
                                  static_cast<qsizetype>(size));
    checkReceived(received);
    // The same bytes arriving in two chunks: the first must never be taken for a whole request
    // unless it ends with the newline.
    if (size > 0) {
        const qsizetype cut = data[0] % (received.size() + 1);
        const ParseResult first = parseRequest(received.first(cut));
        FUZZ_CHECK(first.status != ParseStatus::complete || received.first(cut).endsWith('\n'));
    }
    FuzzInput input(data, size);
    checkEncoded(input);
    return 0;
}
