/*
 * Shows the model's latest status as a caption, rendered once at construction and again at each
 * statusChanged. render must set m_showsProblem before it calls applyColor, which picks the colour
 * from it.
 */
#include "ui/settings/HotKeyStatusView.h"

#include "ui/settings/HotKeyStatusText.h"
#include "ui/settings/SettingsStyle.h"

namespace vellumora::settings {

HotKeyStatusView::HotKeyStatusView(const HotKeyStatusModel& model, QWidget* parent)
    : QLabel(parent)
    , m_model(model)
{
    setFont(style::captionFont());
    setWordWrap(true);
    connect(&m_model, &HotKeyStatusModel::statusChanged, this, &HotKeyStatusView::render);
    // A status set before the view existed sends no signal to it, so it is fetched here.
    render();
}

void HotKeyStatusView::render()
{
    const std::optional<HotKeyStatus>& status = m_model.status();
    setVisible(status.has_value());
    if (!status) {
        return;
    }
    setText(describe(*status, desktopFamily(qgetenv("XDG_CURRENT_DESKTOP"))));
    m_showsProblem = status->active != status->requested;
    applyColor();
}

void HotKeyStatusView::applyColor()
{
    // Back to the inherited colours first, so that the red is chosen for the window's own.
    setPalette(QPalette());
    if (!m_showsProblem) {
        style::makeSecondary(*this);
        return;
    }
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, style::errorColor(colors));
    setPalette(colors);
    // makeSecondary may have left the label on the placeholder role, which would ignore the red
    // set above.
    setForegroundRole(QPalette::WindowText);
}

} // namespace vellumora::settings
