#include "platform/wayland/TokenActivation.h"

#include <QWindow>
#include <QtGlobal>
#include <utility>

namespace vellumora::wayland {

namespace {

constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

TokenLaunchFeedback::TokenLaunchFeedback(std::shared_ptr<PendingActivationToken> pending)
    : m_pending(std::move(pending))
{
}

void TokenLaunchFeedback::accept(const LaunchContext& context)
{
    // An action without a token leaves none of an earlier one behind.
    m_pending->token = context.activationToken;
}

TokenWindowActivation::TokenWindowActivation(std::shared_ptr<PendingActivationToken> pending,
                                             ActivationRequest request)
    : m_pending(std::move(pending))
    , m_request(std::move(request))
{
}

void TokenWindowActivation::requestActivation(QWindow& window)
{
    window.requestActivate();
}

void TokenWindowActivation::activate(QWindow& window)
{
    // Only this action's token: one left in the environment belongs to an action long past.
    const QByteArray token = std::exchange(m_pending->token, {});
    if (token.isEmpty()) {
        qunsetenv(tokenVariable);
    } else {
        qputenv(tokenVariable, token);
    }
    m_request(window);
    // The toolkit takes it out once used; where it was not used, it must not serve a later
    // activation.
    qunsetenv(tokenVariable);
}

} // namespace vellumora::wayland
