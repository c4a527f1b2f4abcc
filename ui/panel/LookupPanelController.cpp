/*
 * Turns requests to show, hide and resize into calls on one window, leaving the geometry to the
 * PanelPlacement functions and the desktop work to the services handed in. A showing runs in a
 * fixed order: choose the screen, set the frame, remember the focus, show, activate, watch for
 * clicks, emit `shown`. `hide` ends the watch, hides the window and hands the focus back. The
 * content height is kept across hides, so a report that arrives while the panel is hidden shapes
 * the next showing.
 */
#include "ui/panel/LookupPanelController.h"

#include "base/tasks/MainThread.h"
#include "ui/panel/LookupPanel.h"
#include "ui/panel/PanelMetrics.h"
#include "ui/panel/SystemScreens.h"

#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace vellumora::panel {

LookupPanelController::LookupPanelController(std::unique_ptr<QWidget> rootView,
                                             std::unique_ptr<ClickAwayMonitor> clickAwayMonitor,
                                             std::unique_ptr<FocusReturn> focusReturn,
                                             std::unique_ptr<WindowActivation> windowActivation,
                                             ScreenLayoutSource screens, WindowPlacement placement)
    : m_panel(std::make_unique<LookupPanel>(std::move(rootView)))
    , m_clickAwayMonitor(std::move(clickAwayMonitor))
    , m_screens(screens ? std::move(screens) : ScreenLayoutSource(currentScreenLayout))
    , m_focusReturn(std::move(focusReturn))
    , m_windowActivation(std::move(windowActivation))
    , m_placement(placement)
    , m_contentHeight(searchRowHeight)
{
    // A shown panel is still visible while its close event is handled, so `hide` runs in full; for
    // a hidden one it does nothing.
    m_panel->onCloseRequest = [this] { hide(); };
}

// Defined here because the header only forward-declares LookupPanel, and destroying its unique_ptr
// needs the complete type.
LookupPanelController::~LookupPanelController() = default;

bool LookupPanelController::isVisible() const
{
    return m_panel->isVisible();
}

void LookupPanelController::toggle(const ActivationContext& context)
{
    if (isVisible()) {
        hide();
    } else {
        show(context);
    }
}

void LookupPanelController::show(const ActivationContext& context)
{
    if (isVisible()) {
        activate(context);
        return;
    }
    const ScreenLayout layout = m_screens();
    const std::optional<std::size_t> screen = screenUnderPointer(layout);
    if (!screen) {
        // No screen to show on; the next press tries again.
        return;
    }
    const QRectF available = layout.screens[*screen].available;
    // With placement by the compositor, an area 1000 high gives a window 420 high at once, with a
    // card of only 56 at its top while the search row stands alone.
    const qreal windowHeight = m_placement == WindowPlacement::byCompositor
                                   ? std::min(maximumContentHeight, available.height())
                                   : m_contentHeight;
    m_panel->setFrame(showingFrame(available, windowHeight).toRect(),
                      static_cast<int>(m_contentHeight));
    if (m_focusReturn) {
        // The previous focus has to be noted before the window shows, since showing it can already
        // move the focus.
        m_focusReturn->remember();
    }
    m_panel->show();
    activate(context);
    if (!m_clickAwayWatch) {
        watchForClickAway();
    }
    emit shown();
}

void LookupPanelController::activate(const ActivationContext& context)
{
    m_panel->raise();
    // The handle is null until the native window has been created, which showing the panel does at
    // the latest.
    if (QWindow* const window = m_panel->windowHandle()) {
        m_windowActivation->activate(*window, context);
    }
}

void LookupPanelController::watchForClickAway()
{
    // The report only schedules the check, so the hide never runs inside the monitor.
    m_clickAwayWatch = m_clickAwayMonitor->watch([controller = QPointer(this)] {
        // By the time this runs the controller may have been destroyed, which clears the QPointer,
        // or the panel may already be hidden.
        runOnMainThreadLater([controller] {
            if (controller && controller->isVisible()) {
                controller->hide();
            }
        });
    });
}

void LookupPanelController::hide(FocusAfterHide focus)
{
    if (!isVisible()) {
        return;
    }
    // The watch ends before the window goes, and the null pointer lets the next `show` start a new
    // one.
    m_clickAwayWatch.reset();
    m_panel->hide();
    if (m_focusReturn && focus == FocusAfterHide::returnToPrevious) {
        m_focusReturn->giveBack();
    }
    emit dismissed();
}

void LookupPanelController::applyContentHeight(qreal height)
{
    const ScreenLayout layout = m_screens();
    // A visible panel stays on its own screen whichever screen the pointer is on meanwhile.
    const std::optional<std::size_t> screen =
        isVisible() ? screenHoldingPanel(layout, QRectF(m_panel->geometry()))
                    : screenUnderPointer(layout);
    if (!screen) {
        return;
    }
    const QRectF available = layout.screens[*screen].available;
    const std::optional<qreal> applied = heightToApply(height, m_contentHeight, available.height());
    if (!applied) {
        return;
    }
    m_contentHeight = *applied;
    if (!isVisible()) {
        return;
    }
    if (m_placement == WindowPlacement::byCompositor) {
        // The window already has its full height here, so only the card changes and the window's
        // position is left alone.
        m_panel->setCardHeight(static_cast<int>(*applied));
        return;
    }
    m_panel->setFrame(resizedFrame(QRectF(m_panel->geometry()), *applied, available).toRect(),
                      static_cast<int>(*applied));
}

} // namespace vellumora::panel
