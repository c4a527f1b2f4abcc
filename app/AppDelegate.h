#pragma once

#include "hotkey/HotKeyBinding.h"
#include "platform/desktop/DesktopServices.h"
#include "shortcut/HotKeyService.h"
#include "ui/settings/HotKeyStatus.h"

#include <QObject>
#include <memory>

namespace vellumora {

class AppSettings;
class LookupViewModel;
class SelectionLookup;

namespace panel {
class LookupPanelController;
}

namespace settings {
class SettingsWindowController;
}

// The application's delegate: builds the lookup panel and its model, registers the stored
// shortcut (falling back to Alt-Space), and routes what crosses between the parts: a press of
// the shortcut toggles the panel, Escape hides it, the settings button opens the settings window,
// a dismissal resets the model, a reported content height sizes the panel, a changed setting
// re-registers the shortcut. Lives for the whole run; main thread only. Every operation but
// the launch is for after applicationDidFinishLaunching, which builds the panel.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // Builds on the desktop's `services`, each of which it hands to the one part that uses it,
    // and on the user's `settings`, which must outlive the delegate.
    AppDelegate(DesktopServices services, AppSettings& settings, QObject* parent = nullptr);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate() override;

    // Once the application object exists: creates the panel (opening the dictionary), registers
    // the shortcut, listens for its changes and logs the launch. The panel stays hidden.
    void applicationDidFinishLaunching();
    // As the event loop ends: releases the shortcut, then hides the panel, which resets the model.
    void applicationWillTerminate();

    // Shows the lookup panel on the screen under the pointer, or brings a visible one forward.
    void showPanel();
    // Hides a visible lookup panel, or shows a hidden one as `showPanel` does.
    void togglePanel();
    // Shows the lookup panel with `text` looked up at once; an empty text empties the panel.
    void lookUp(const QString& text);
    // Brings the settings window forward, then hides the panel.
    void openSettings();
    // Answers the desktop for a start of ours, this one or one forwarded to it.
    void acceptLaunch(const LaunchContext& context);

private:
    settings::SettingsWindowController& settingsWindowController();
    // The panel over `model`, wired to it and to this delegate.
    std::unique_ptr<panel::LookupPanelController> makePanelController(LookupViewModel& model);

    // Registers `binding`; when the desktop refuses it, logs why and registers the default
    // instead. Either way the outcome, whenever the desktop gives it, becomes the shortcut's
    // status; when no shortcut could be had, the settings window opens.
    void registerHotKey(const HotKeyBinding& binding);
    // Registers the default after `status.requested` was refused for `status.refusal`.
    void registerDefaultHotKey(settings::HotKeyStatus status);
    // `status`, whose shortcut is in force, with what the desktop says of its trigger and how
    // far it reaches.
    [[nodiscard]] settings::HotKeyStatus activeStatus(settings::HotKeyStatus status) const;
    // What a press of the registered `binding` does.
    [[nodiscard]] HotKeyService::TriggerHandler pressActionFor(const HotKeyBinding& binding);
    // A press of the registered shortcut `binding`: toggles the panel, which may take the
    // keyboard with the press's `activationToken`, unless the settings are recording a new
    // shortcut, which then takes the press.
    void shortcutPressed(const HotKeyBinding& binding, const QByteArray& activationToken);

    // Until the model and the panel, made at launch, take theirs; the shortcut backend stays
    // here, declared before the service that uses it.
    DesktopServices m_desktop;
    AppSettings& m_settings;
    // What the settings window shows of the last registration; it outlives the window.
    settings::HotKeyStatusModel m_hotKeyStatus;
    // Made at launch, and in this order so that the panel, whose views read the model, goes
    // before it.
    std::unique_ptr<LookupViewModel> m_viewModel;
    // Feeds the user's selection into the model when the panel opens.
    std::unique_ptr<SelectionLookup> m_selectionLookup;
    // Created by the first opening of the settings, which creates the window.
    std::unique_ptr<settings::SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<panel::LookupPanelController> m_panelController;
    HotKeyService m_hotKeyService;
};

} // namespace vellumora
