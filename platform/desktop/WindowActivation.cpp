/*
 * Requests the focus through Qt alone, leaving the action's context unused.
 */
#include "platform/desktop/WindowActivation.h"

#include <QWindow>

namespace vellumora {

void ToolkitWindowActivation::activate(QWindow& window, const ActivationContext& /*context*/)
{
    window.requestActivate();
}

} // namespace vellumora
