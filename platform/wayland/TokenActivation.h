#pragma once

#include "platform/desktop/LaunchFeedback.h"
#include "platform/desktop/WindowActivation.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace vellumora::wayland {

// The activation token of the user's latest action, handed from the launch feedback that
// receives it (from a command or a press of the shortcut) to the activation of the window that
// action brings up, which uses it once.
struct PendingActivationToken {
    QByteArray token;
};

// Keeps the token of each action; a Wayland launcher needs no other answer.
class TokenLaunchFeedback final : public LaunchFeedback {
public:
    explicit TokenLaunchFeedback(std::shared_ptr<PendingActivationToken> pending);

    void accept(const LaunchContext& context) override;

private:
    const std::shared_ptr<PendingActivationToken> m_pending;
};

// A Wayland compositor gives the keyboard focus only to a window that presents the token of the
// user's action. The toolkit's Wayland platform presents XDG_ACTIVATION_TOKEN from the
// environment when asked to activate a window, so the pending token goes there just before, and
// both are gone after: a token serves one activation.
class TokenWindowActivation final : public WindowActivation {
public:
    // How the toolkit is asked to activate a window; tests watch the environment it sees.
    using ActivationRequest = std::function<void(QWindow& window)>;

    explicit TokenWindowActivation(std::shared_ptr<PendingActivationToken> pending,
                                   ActivationRequest request = requestActivation);

    void activate(QWindow& window) override;

private:
    static void requestActivation(QWindow& window);

    const std::shared_ptr<PendingActivationToken> m_pending;
    const ActivationRequest m_request;
};

} // namespace vellumora::wayland
