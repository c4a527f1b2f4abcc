#include "app/AppDelegate.h"

#include "app/LookupLimits.h"
#include "base/log/Log.h"
#include "base/tasks/Sleep.h"
#include "core/DictionaryStore.h"
#include "hotkey/HotKeyError.h"
#include "lookup/LookupViewModel.h"
#include "lookup/SelectionLookup.h"
#include "platform/desktop/ClipboardSelectionSource.h"
#include "settings/AppSettings.h"
#include "ui/panel/LookupPanelController.h"
#include "ui/panel/PanelRootView.h"
#include "ui/settings/SettingsWindowController.h"

#include <QPointer>
#include <chrono>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("AppDelegate");

constexpr std::chrono::milliseconds debounceInterval{50};

settings::HotKeyStatus::Refusal refusalOf(const HotKeyError& error)
{
    switch (error.kind()) {
    case HotKeyError::Kind::invalidModifiers: return settings::HotKeyStatus::Refusal::invalid;
    case HotKeyError::Kind::shortcutsUnavailable:
        return settings::HotKeyStatus::Refusal::unavailable;
    case HotKeyError::Kind::registrationFailed: break;
    }
    // The desktop refuses a valid combination when another application has grabbed it.
    return settings::HotKeyStatus::Refusal::inUse;
}

} // namespace

AppDelegate::AppDelegate(DesktopServices services, AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(services))
    , m_settings(settings)
    , m_hotKeyService(*m_desktop.hotKeys)
{
    // A desktop portal may leave the bus and return, and the user may give the shortcut other
    // keys in the desktop's settings at any time; the settings window follows.
    m_hotKeyService.setChangeHandler([this](const std::optional<HotKeyError>& loss) {
        const std::optional<settings::HotKeyStatus>& status = m_hotKeyStatus.status();
        if (!status) {
            return;
        }
        if (loss) {
            logger.error("The desktop took the global shortcut away: %s Until it returns, "
                         "the command \"%s\" shows the panel.",
                         loss->description(), settings::toggleCommand);
            m_hotKeyStatus.setStatus(
                {status->requested, settings::HotKeyStatus::Refusal::unavailable, std::nullopt});
            return;
        }
        m_hotKeyStatus.setStatus(activeStatus(
            {status->requested, std::nullopt, status->active.value_or(status->requested)}));
    });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // The dictionary is opened before the shortcut can summon the panel that reads it.
    m_viewModel = std::make_unique<LookupViewModel>(
        std::make_unique<DictionaryStore>(lookup_limits::results,
                                          lookup_limits::substringFallbackThreshold),
        std::move(m_desktop.pasteboard), debounceInterval, sleepOnMonotonicClock);
    m_selectionLookup = std::make_unique<SelectionLookup>(
        *m_viewModel,
        m_desktop.selection ? std::move(m_desktop.selection)
                            : std::make_unique<ClipboardSelectionSource>(),
        sleepOnMonotonicClock);
    m_selectionLookup->setEnabled(m_settings.looksUpSelection());
    connect(&m_settings, &AppSettings::looksUpSelectionChanged, m_selectionLookup.get(),
            &SelectionLookup::setEnabled);
    m_panelController = makePanelController(*m_viewModel);
    registerHotKey(m_settings.hotKeyBinding());
    m_settings.setOnHotKeyChange([delegate = QPointer(this)](const HotKeyBinding& binding) {
        if (delegate) {
            delegate->registerHotKey(binding);
        }
    });
    logger.info("Vellumora launched.");
}

void AppDelegate::applicationWillTerminate()
{
    m_hotKeyService.unregister();
    m_panelController->hide();
}

void AppDelegate::showPanel()
{
    m_panelController->show();
}

void AppDelegate::acceptLaunch(const LaunchContext& context)
{
    m_desktop.launchFeedback->accept(context);
}

void AppDelegate::togglePanel()
{
    m_panelController->toggle();
}

void AppDelegate::lookUp(const QString& text)
{
    // Shown first: the text asked for wins over the selection the showing would take.
    m_panelController->show();
    m_viewModel->lookUpNow(text);
}

std::unique_ptr<panel::LookupPanelController>
AppDelegate::makePanelController(LookupViewModel& model)
{
    auto rootView = std::make_unique<panel::PanelRootView>(model);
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
    connect(root, &panel::PanelRootView::contentHeightChanged, panel,
            &panel::LookupPanelController::applyContentHeight);
    connect(panel, &panel::LookupPanelController::dismissed, &model, &LookupViewModel::reset);
    SelectionLookup* const selection = m_selectionLookup.get();
    connect(panel, &panel::LookupPanelController::shown, selection, &SelectionLookup::panelShown);
    connect(panel, &panel::LookupPanelController::dismissed, selection,
            &SelectionLookup::panelHidden);
    return controller;
}

HotKeyService::TriggerHandler AppDelegate::pressActionFor(const HotKeyBinding& binding)
{
    return [delegate = QPointer(this), binding](const QByteArray& activationToken) {
        if (delegate) {
            delegate->shortcutPressed(binding, activationToken);
        }
    };
}

void AppDelegate::registerHotKey(const HotKeyBinding& binding)
{
    m_hotKeyService.registerBinding(
        binding, pressActionFor(binding),
        [delegate = QPointer(this), binding](const std::optional<HotKeyError>& refusal) {
            if (!delegate) {
                return;
            }
            if (!refusal) {
                delegate->m_hotKeyStatus.setStatus(
                    delegate->activeStatus({binding, std::nullopt, binding}));
                return;
            }
            if (refusal->kind() == HotKeyError::Kind::shortcutsUnavailable) {
                // The default would fare no better, or ask the user a second time. The command
                // line still shows the panel, and the settings say how to bind it; they do not
                // open by themselves, since the user may have bound it long ago.
                logger.error("The desktop gives no global shortcut: %s Bind the command "
                             "\"%s\" in the desktop's keyboard settings instead.",
                             refusal->description(), settings::toggleCommand);
                delegate->m_hotKeyStatus.setStatus(
                    {binding, settings::HotKeyStatus::Refusal::unavailable, std::nullopt});
                return;
            }
            // The description is ours, not the user's, and ends with its own full stop.
            logger.error("Hotkey (keyCode %u, modifiers %u) failed to register: %s "
                         "Falling back to the default (Alt-Space).",
                         binding.keyCode, binding.modifiers, refusal->description());
            delegate->registerDefaultHotKey({binding, refusalOf(*refusal), std::nullopt});
        });
}

void AppDelegate::registerDefaultHotKey(settings::HotKeyStatus status)
{
    m_hotKeyService.registerBinding(
        HotKeyBinding::defaultBinding, pressActionFor(HotKeyBinding::defaultBinding),
        [delegate = QPointer(this), status](const std::optional<HotKeyError>& refusal) mutable {
            if (!delegate) {
                return;
            }
            if (refusal) {
                logger.error("The default hotkey also failed to register: %s The panel "
                             "can no longer be summoned by keyboard.",
                             refusal->description());
                delegate->m_hotKeyStatus.setStatus(status);
            } else {
                status.active = HotKeyBinding::defaultBinding;
                delegate->m_hotKeyStatus.setStatus(delegate->activeStatus(std::move(status)));
            }
            // Without the window the user would have no way to learn that no shortcut works,
            // nor to choose another.
            if (!status.active) {
                delegate->openSettings();
            }
        });
}

settings::HotKeyStatus AppDelegate::activeStatus(settings::HotKeyStatus status) const
{
    status.trigger = m_hotKeyService.triggerDescription();
    status.onlyWithX11Focus = m_desktop.shortcutOnlyWithX11Focus;
    status.desktopChoosesKeys = m_desktop.desktopChoosesKeys;
    return status;
}

void AppDelegate::shortcutPressed(const HotKeyBinding& binding, const QByteArray& activationToken)
{
    // While a new shortcut is being recorded, the keys of the one in force are a recording.
    if (m_settingsWindowController && m_settingsWindowController->recordShortcutPress(binding)) {
        return;
    }
    acceptLaunch({{}, activationToken});
    m_panelController->toggle();
}

settings::SettingsWindowController& AppDelegate::settingsWindowController()
{
    if (!m_settingsWindowController) {
        m_settingsWindowController =
            std::make_unique<settings::SettingsWindowController>(m_settings, m_hotKeyStatus);
    }
    return *m_settingsWindowController;
}

void AppDelegate::openSettings()
{
    // The window comes forward before the panel goes, so that the keyboard passes from one of
    // ours to the other, and stays there.
    settingsWindowController().show();
    m_panelController->hide(panel::LookupPanelController::FocusAfterHide::staysWithApplication);
}

} // namespace vellumora
