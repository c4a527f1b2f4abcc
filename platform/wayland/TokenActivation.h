#pragma once

#include "platform/desktop/WindowActivation.h"

#include <functional>

namespace vellumora::wayland {

// A Wayland compositor gives the keyboard focus only to a window that presents the token of the
// user's action. The toolkit's Wayland platform presents XDG_ACTIVATION_TOKEN from the
// environment when asked to activate a window, so the action's token goes there just before,
// and is gone after: a token serves one activation, and one left in the environment belongs to
// an action long past.
class TokenWindowActivation final : public WindowActivation {
public:
    // How the toolkit is asked to activate a window; tests watch the environment it sees.
    using ActivationRequest = std::function<void(QWindow& window)>;

    explicit TokenWindowActivation(ActivationRequest request = requestActivation);

    void activate(QWindow& window, const ActivationContext& context) override;

private:
    static void requestActivation(QWindow& window);
    static void present(const ActivationRequest& request, QWindow& window, const QByteArray& token);

    const ActivationRequest m_request;
};

} // namespace vellumora::wayland
