#include "platform/desktop/WindowActivation.h"

#include <QWindow>

namespace vellumora {

void ToolkitWindowActivation::activate(QWindow& window)
{
    window.requestActivate();
}

} // namespace vellumora
