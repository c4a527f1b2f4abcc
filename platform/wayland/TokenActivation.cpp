#include "platform/wayland/TokenActivation.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QtGlobal>
#include <functional>
#include <utility>

namespace vellumora::wayland {

namespace {

constexpr const char* tokenVariable = "XDG_ACTIVATION_TOKEN";

// Runs an activation when its window is first exposed, once, and goes; a child of the window, so
// that it goes with the window too.
class ActivationOnExposure final : public QObject {
public:
    static constexpr const char* name = "vellumora-activation-on-exposure";

    ActivationOnExposure(QWindow& window, std::function<void(QWindow&)> activation)
        : QObject(&window)
        , m_window(&window)
        , m_activation(std::move(activation))
    {
        setObjectName(QLatin1String(name));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed() &&
            m_activation) {
            // After the toolkit has handled the exposure, and only once.
            const std::function<void(QWindow&)> activation = std::exchange(m_activation, {});
            m_window->removeEventFilter(this);
            deleteLater();
            activation(*m_window);
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void(QWindow&)> m_activation;
};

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
    // An earlier activation still waiting for the window is superseded by this one.
    delete window.findChild<ActivationOnExposure*>(QLatin1String(ActivationOnExposure::name),
                                                   Qt::FindDirectChildrenOnly);
    if (window.isExposed()) {
        present(m_request, window, context.activationToken);
        return;
    }
    // Holds what it needs by value: the window may outlive this object.
    new ActivationOnExposure(window, [request = m_request, token = context.activationToken](
                                         QWindow& exposed) { present(request, exposed, token); });
}

void TokenWindowActivation::present(const ActivationRequest& request, QWindow& window,
                                    const QByteArray& token)
{
    if (token.isEmpty()) {
        qunsetenv(tokenVariable);
    } else {
        qputenv(tokenVariable, token);
    }
    request(window);
    // The toolkit takes it out once used; where it was not used, it must not serve a later
    // activation.
    qunsetenv(tokenVariable);
}

} // namespace vellumora::wayland
