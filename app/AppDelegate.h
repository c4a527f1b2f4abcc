#pragma once

#include "platform/desktop/DesktopServices.h"
#include "shortcut/ShortcutController.h"

#include <QObject>
#include <functional>
#include <memory>

namespace vellumora {

class AppSettings;
class LookupHistory;
class LookupViewModel;
class SelectionLookup;
class WordHistory;

namespace panel {
class LookupPanelController;
}

namespace settings {
class SettingsWindowController;
}

namespace wordlist {
class WordListWindowController;
}

// The application's delegate: builds the lookup panel and its model and the shortcut's
// controller, has the stored shortcut registered, and routes what crosses between the parts: a
// press of the shortcut toggles the panel, Escape hides it, the settings button opens the
// settings window, a dismissal resets the model, a reported content height sizes the panel, a
// changed setting re-registers the shortcut. Lives for the whole run; main thread only. Every
// operation but the launch is for after applicationDidFinishLaunching, which builds the panel.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // Builds on the desktop's `services`, each of which it hands to the one part that uses it,
    // on the user's `settings`, which must outlive the delegate, and on the user's `history`.
    AppDelegate(DesktopServices services, AppSettings& settings,
                std::unique_ptr<WordHistory> history, QObject* parent = nullptr);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate() override;

    // Once the application object exists: creates the panel (opening the dictionary), registers
    // the shortcut, listens for its changes and logs the launch. The panel stays hidden.
    void applicationDidFinishLaunching();
    // As the event loop ends: releases the shortcut, then hides the panel, which resets the model.
    void applicationWillTerminate();

    // Shows the lookup panel on the screen under the pointer, or brings a visible one forward;
    // either takes the keyboard with what came with the action in `activation`.
    void showPanel(const ActivationContext& activation);
    // Hides a visible lookup panel, or shows a hidden one as `showPanel` does.
    void togglePanel(const ActivationContext& activation);
    // Shows the lookup panel with `text` looked up at once; an empty text empties the panel.
    void lookUp(const QString& text, const ActivationContext& activation);
    // Brings the settings window forward, then hides the panel.
    void openSettings();
    // Brings the word list window forward, then hides the panel.
    void openWordList();
    // How a notice of the history reaches the user (the tray's message); without one, the
    // settings window opens with it.
    void setNoticePresenter(std::function<void(const QString&)> presenter);
    // Answers the desktop for a start of ours, this one or one forwarded to it; what the window
    // that start brings up presents to take the keyboard.
    ActivationContext acceptLaunch(const LaunchContext& context);

private:
    settings::SettingsWindowController& settingsWindowController();
    // The panel over `model`, wired to it and to this delegate.
    std::unique_ptr<panel::LookupPanelController> makePanelController(LookupViewModel& model);
    // Tells the user what the history has to say, once.
    void presentHistoryNotice();

    // Until the model and the panel, made at launch, take theirs; the shortcut backend stays
    // here, declared before the controller that uses it.
    DesktopServices m_desktop;
    AppSettings& m_settings;
    // Before everything that records into it or shows it.
    const std::unique_ptr<WordHistory> m_history;
    std::function<void(const QString&)> m_noticePresenter;
    // Before the settings window, which shows its status; its callbacks, which reach the panel
    // and the window, run only in later turns of the event loop, never while the delegate goes.
    ShortcutController m_shortcut;
    // Made at launch, and in this order so that the panel, whose views read the model, goes
    // before it.
    std::unique_ptr<LookupViewModel> m_viewModel;
    // Feeds the user's selection into the model when the panel opens.
    std::unique_ptr<SelectionLookup> m_selectionLookup;
    // Keeps the lookups acted on in the history; gives the panel its word-list commands.
    std::unique_ptr<LookupHistory> m_lookupHistory;
    // Created by the first opening of the word list.
    std::unique_ptr<wordlist::WordListWindowController> m_wordListWindowController;
    // Created by the first opening of the settings, which creates the window.
    std::unique_ptr<settings::SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<panel::LookupPanelController> m_panelController;
};

} // namespace vellumora
