/*
 * Turns an asynchronous lookup into a call that returns its reply, by running the event loop
 * meanwhile.
 */
#include "tests/support/WaitForLookup.h"

#include "base/tasks/MainThread.h"
#include "core/TranslationText.h"

#include <QTest>
#include <memory>

namespace vellumora::test {

std::optional<LookupReply> waitForLookup(LookupService& service, const QString& query,
                                         const CancellationToken& token)
{
    // Shared with the callbacks, so a reply that comes after the time-out still has somewhere to
    // go.
    auto reply = std::make_shared<std::optional<LookupReply>>();
    service.lookup(query, token, [reply](LookupReply value) {
        // Written on the main thread, where the wait below reads it, so no lock is needed.
        runOnMainThreadLater([reply, value] { *reply = value; });
    });
    (void)QTest::qWaitFor([&] { return reply->has_value(); }, 20000);
    return *reply;
}

QString copiedByReturn(LookupService& service, const QString& query)
{
    const std::optional<LookupReply> reply = waitForLookup(service, query);
    if (!reply || reply->results.isEmpty() || reply->results.constFirst().translations.isEmpty()) {
        return {};
    }
    return plainTranslation(reply->results.constFirst().translations.constFirst());
}

} // namespace vellumora::test
