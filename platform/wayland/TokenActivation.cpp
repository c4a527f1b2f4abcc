#include "platform/wayland/TokenActivation.h"

#include <QWindow>
#include <QtGlobal>
#include <utility>

namespace vellumora::wayland {

namespace {

constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

} // namespace

TokenWindowActivation::TokenWindowActivation(ActivationRequest request)
    : m_request(std::move(request))
{
}

void TokenWindowActivation::requestActivation(QWindow& window)
{
    window.requestActivate();
}

void TokenWindowActivation::activate(QWindow& window, const ActivationContext& context)
{
    if (context.activationToken.isEmpty()) {
        qunsetenv(tokenVariable);
    } else {
        qputenv(tokenVariable, context.activationToken);
    }
    m_request(window);
    // The toolkit takes it out once used; where it was not used, it must not serve a later
    // activation.
    qunsetenv(tokenVariable);
}

} // namespace vellumora::wayland
