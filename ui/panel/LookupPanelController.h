#pragma once

#include "platform/desktop/ClickAwayMonitor.h"
#include "platform/desktop/FocusReturn.h"
#include "platform/desktop/WindowActivation.h"
#include "ui/panel/PanelPlacement.h"

#include <QObject>
#include <functional>
#include <memory>

namespace vellumora::panel {

class LookupPanel;

// Owns the lookup panel and decides when and where it shows: `toggle` places it on the screen
// under the pointer and shows it, or hides it; its height follows the content's reports while
// its top edge stays put; a click in another application hides it, and hiding gives the keyboard
// focus back to the window that had it. Every hide of a visible panel ends with `dismissed`.
// Main thread only.
class LookupPanelController final : public QObject {
    Q_OBJECT

public:
    using ScreenLayoutSource = std::function<ScreenLayout()>;

    // The panel hosts `rootView` and uses the desktop's services it is given: `focusReturn` may
    // be null where the desktop hands the focus back by itself. Without a screen source the
    // toolkit's screens and pointer are read.
    LookupPanelController(std::unique_ptr<QWidget> rootView,
                          std::unique_ptr<ClickAwayMonitor> clickAwayMonitor,
                          std::unique_ptr<FocusReturn> focusReturn,
                          std::unique_ptr<WindowActivation> windowActivation,
                          ScreenLayoutSource screens = nullptr,
                          WindowPlacement placement = WindowPlacement::byApplication);
    ~LookupPanelController() override;

    // Shows a hidden panel as `show` does, or hides a visible one.
    void toggle(const ActivationContext& context = {});
    // Places a hidden panel on the screen under the pointer and shows it; a visible one is only
    // brought to the front and given the keyboard again. Either takes the keyboard with what the
    // desktop gave along with the action in `context`.
    void show(const ActivationContext& context = {});
    // Where the keyboard goes when the panel hides.
    enum class FocusAfterHide {
        // Back to the window of another application that had it before the panel showed.
        returnToPrevious,
        // Nowhere: another window of ours is taking it over.
        staysWithApplication,
    };

    // Hides a visible panel and emits `dismissed`; does nothing while it is hidden.
    void hide(FocusAfterHide focus = FocusAfterHide::returnToPrevious);
    // Sizes the panel for a height the content asked for. A hidden panel takes it at its next
    // showing.
    void applyContentHeight(qreal height);

    [[nodiscard]] bool isVisible() const;
    [[nodiscard]] qreal contentHeight() const noexcept { return m_contentHeight; }
    [[nodiscard]] LookupPanel& panel() const noexcept { return *m_panel; }

signals:
    // A hidden panel has been shown (bringing a visible one forward is no showing).
    void shown();
    // The visible panel has been hidden, by a request or a click elsewhere.
    void dismissed();

private:
    void activate(const ActivationContext& context);
    void watchForClickAway();

    const std::unique_ptr<LookupPanel> m_panel;
    const std::unique_ptr<ClickAwayMonitor> m_clickAwayMonitor;
    const ScreenLayoutSource m_screens;
    // Null where the desktop offers no way to hand the focus back.
    const std::unique_ptr<FocusReturn> m_focusReturn;
    const std::unique_ptr<WindowActivation> m_windowActivation;
    const WindowPlacement m_placement;
    qreal m_contentHeight;
    // Declared last so that it goes first: the panel's going away is no click away.
    std::unique_ptr<ClickAwayMonitor::Watch> m_clickAwayWatch;
};

} // namespace vellumora::panel
