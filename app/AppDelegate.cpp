/*
 * Builds the parts of the application at launch and passes events between them afterwards. The
 * constructor only stores what it is given and sets up the shortcut's callbacks;
 * applicationDidFinishLaunching then makes the model, the selection lookup, the history recorder
 * and the panel, in that order, because the later ones are handed the earlier ones. From then on,
 * shortcut presses, signals of the panel's views and calls from outside end in the panel
 * controller, the model or one of two windows made on first use. Launching moves services out of
 * m_desktop, so it can be done only once.
 */
#include "app/AppDelegate.h"

#include "app/LookupLimits.h"
#include "base/log/Log.h"
#include "base/tasks/Sleep.h"
#include "core/DictionaryStore.h"
#include "history/WordHistory.h"
#include "lookup/LookupHistory.h"
#include "lookup/LookupViewModel.h"
#include "lookup/SelectionLookup.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "settings/AppSettings.h"
#include "ui/panel/LookupPanelController.h"
#include "ui/panel/PanelRootView.h"
#include "ui/settings/SettingsWindowController.h"
#include "ui/wordlist/WordListWindowController.h"

#include <QPointer>
#include <chrono>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("AppDelegate");

constexpr std::chrono::milliseconds debounceInterval{50};

} // namespace

// The shortcut controller is given `*m_desktop.hotKeys`, not the parameter's, because `services`
// has already been moved from by then. The backend must not be null, and it must stay in m_desktop
// while the controller lives.
AppDelegate::AppDelegate(DesktopServices services, AppSettings& settings,
                         std::unique_ptr<WordHistory> history, QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(services))
    , m_settings(settings)
    , m_history(std::move(history))
    , m_shortcut(*m_desktop.hotKeys,
                 {m_desktop.shortcutOnlyWithX11Focus, m_desktop.desktopChoosesKeys},
                 {
                     // The shortcut is registered at launch, after the panel is made.
                     [this](const ActivationContext& activation) {
                         m_panelController->toggle(activation);
                     },
                     [this](const HotKeyBinding& binding) {
                         // Gives false until a settings window has been made. The member is tested
                         // directly because settingsWindowController() would create the window on
                         // a mere key press.
                         return m_settingsWindowController &&
                                m_settingsWindowController->recordShortcutPress(binding);
                     },
                     [this] { openSettings(); },
                 })
{
}

// Defined here, where the included headers complete the types that the class only
// forward-declares; a unique_ptr needs the complete type to delete what it owns.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // The dictionary is opened before the shortcut can summon the panel that reads it.
    m_viewModel = std::make_unique<LookupViewModel>(
        std::make_unique<DictionaryStore>(lookup_limits::results,
                                          lookup_limits::substringFallbackThreshold),
        std::move(m_desktop.pasteboard), debounceInterval, sleepOnMonotonicClock);
    // A desktop that offers no selection source leaves `selection` null, and the clipboard stands
    // in for it.
    m_selectionLookup = std::make_unique<SelectionLookup>(
        *m_viewModel,
        m_desktop.selection ? std::move(m_desktop.selection)
                            : std::make_unique<ClipboardSelectionSource>(),
        sleepOnMonotonicClock);
    // The signal reports later changes only, so the stored value is applied by hand first.
    // Recording in the history is started the same way below.
    m_selectionLookup->setEnabled(m_settings.looksUpSelection());
    connect(&m_settings, &AppSettings::looksUpSelectionChanged, m_selectionLookup.get(),
            &SelectionLookup::setEnabled);
    m_lookupHistory =
        std::make_unique<LookupHistory>(*m_viewModel, *m_history, sleepOnMonotonicClock);
    m_lookupHistory->setRecording(m_settings.keepsHistory());
    connect(&m_settings, &AppSettings::keepsHistoryChanged, m_lookupHistory.get(),
            &LookupHistory::setRecording);
    // A notice raised while the history opened, before this connection, is taken at once.
    connect(m_history.get(), &WordHistory::noticeRaised, this, &AppDelegate::presentHistoryNotice,
            Qt::QueuedConnection);
    // Queued, so it runs once the event loop turns: the panel that presentHistoryNotice may hide
    // exists by then, and a presenter set in the meantime is used.
    QMetaObject::invokeMethod(this, &AppDelegate::presentHistoryNotice, Qt::QueuedConnection);
    // Needs m_selectionLookup and m_lookupHistory, both made above, and must itself come before
    // the registration, since a press dereferences m_panelController unchecked.
    m_panelController = makePanelController(*m_viewModel);
    m_shortcut.registerBinding(m_settings.hotKeyBinding());
    // The settings outlive the delegate and keep this callback. The QPointer turns null when the
    // delegate is destroyed, so a later change of the shortcut then does nothing.
    m_settings.setOnHotKeyChange([delegate = QPointer(this)](const HotKeyBinding& binding) {
        if (delegate) {
            delegate->m_shortcut.registerBinding(binding);
        }
    });
    logger.info("Vellumora launched.");
}

void AppDelegate::applicationWillTerminate()
{
    // Released first, so that a late press does not bring the panel back after it is hidden.
    m_shortcut.unregister();
    m_panelController->hide();
}

void AppDelegate::showPanel(const ActivationContext& activation)
{
    m_panelController->show(activation);
}

ActivationContext AppDelegate::acceptLaunch(const LaunchContext& context)
{
    // Unlike the services moved away at launch, `launchFeedback` stays in m_desktop, so this can
    // answer any number of starts.
    return m_desktop.launchFeedback->accept(context);
}

void AppDelegate::togglePanel(const ActivationContext& activation)
{
    m_panelController->toggle(activation);
}

void AppDelegate::lookUp(const QString& text, const ActivationContext& activation)
{
    // Shown first: the text asked for wins over the selection the showing would take.
    m_panelController->show(activation);
    m_viewModel->lookUpNow(text);
}

// Takes the click-away monitor, the focus return and the window activation out of m_desktop, so a
// second call would have none to give.
std::unique_ptr<panel::LookupPanelController>
AppDelegate::makePanelController(LookupViewModel& model)
{
    auto rootView = std::make_unique<panel::PanelRootView>(model, m_lookupHistory.get());
    // Taken before the view is moved into the controller, as `rootView` is null after that; the
    // connections below need the pointer.
    const panel::PanelRootView* const root = rootView.get();
    auto controller = std::make_unique<panel::LookupPanelController>(
        std::move(rootView), std::move(m_desktop.clickAwayMonitor),
        std::move(m_desktop.focusReturn), std::move(m_desktop.windowActivation), nullptr,
        m_desktop.compositorPlacesWindows ? panel::WindowPlacement::byCompositor
                                          : panel::WindowPlacement::byApplication);
    panel::LookupPanelController* const panel = controller.get();
    // What the panel's views report, and where it goes; the root view lives inside the panel.
    connect(root, &panel::PanelRootView::escapePressed, panel, [panel] { panel->hide(); });
    connect(root, &panel::PanelRootView::settingsRequested, this, &AppDelegate::openSettings);
    connect(root, &panel::PanelRootView::wordListRequested, this, &AppDelegate::openWordList);
    connect(root, &panel::PanelRootView::contentHeightChanged, panel,
            &panel::LookupPanelController::applyContentHeight);
    // Qt calls slots in the order they were connected, so a dismissal resets the model before
    // SelectionLookup::panelHidden runs. Swapping the two connections would swap that order.
    connect(panel, &panel::LookupPanelController::dismissed, &model, &LookupViewModel::reset);
    SelectionLookup* const selection = m_selectionLookup.get();
    connect(panel, &panel::LookupPanelController::shown, selection, &SelectionLookup::panelShown);
    connect(panel, &panel::LookupPanelController::dismissed, selection,
            &SelectionLookup::panelHidden);
    return controller;
}

// Made on the first call and kept from then on, so a closed window is shown again, not rebuilt. It
// borrows the history, which is declared earlier in the class and therefore destroyed later.
settings::SettingsWindowController& AppDelegate::settingsWindowController()
{
    if (!m_settingsWindowController) {
        m_settingsWindowController = std::make_unique<settings::SettingsWindowController>(
            m_settings, m_shortcut.status(), m_history.get());
    }
    return *m_settingsWindowController;
}

void AppDelegate::openWordList()
{
    if (!m_wordListWindowController) {
        m_wordListWindowController =
            std::make_unique<wordlist::WordListWindowController>(*m_history);
    }
    // As for the settings: the window first, so that the keyboard stays with us.
    m_wordListWindowController->show();
    m_panelController->hide(panel::LookupPanelController::FocusAfterHide::staysWithApplication);
}

// Replaces any earlier presenter; an empty function brings back the settings window as the way to
// show a notice.
void AppDelegate::setNoticePresenter(std::function<void(const QString&)> presenter)
{
    m_noticePresenter = std::move(presenter);
}

// Reached through the history's signal and through the queued call at launch, so it may run with
// nothing waiting and then returns without touching a window.
void AppDelegate::presentHistoryNotice()
{
    const std::optional<QString> notice = m_history->takeNotice();
    if (!notice) {
        return;
    }
    logger.info("History notice: %s", *notice);
    // With a presenter the panel stays as it is; only the way through the settings window hides
    // it.
    if (m_noticePresenter) {
        m_noticePresenter(*notice);
        return;
    }
    settingsWindowController().showHistoryNotice(*notice);
    m_panelController->hide(panel::LookupPanelController::FocusAfterHide::staysWithApplication);
}

void AppDelegate::openSettings()
{
    // The window comes forward before the panel goes, so that the keyboard passes from one of
    // ours to the other, and stays there.
    settingsWindowController().show();
    m_panelController->hide(panel::LookupPanelController::FocusAfterHide::staysWithApplication);
}

} // namespace vellumora
