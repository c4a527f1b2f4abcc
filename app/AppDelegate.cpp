#include "app/AppDelegate.h"

#include "app/AppSettings.h"
#include "core/DictionaryStore.h"
#include "core/LookupViewModel.h"
#include "hotkey/HotKeyError.h"
#include "platform/clipboard/ClipboardPasteboard.h"
#include "platform/log/Log.h"
#include "platform/tasks/Sleep.h"
#include "ui/panel/LookupPanelController.h"
#include "ui/panel/PanelHeightRelay.h"
#include "ui/panel/PanelRootView.h"

#include <QPointer>
#include <chrono>
#include <utility>

namespace vellumora {

namespace {

const log::Logger logger("AppDelegate");

constexpr int resultLimit = 50;
constexpr int substringFallbackThreshold = 10;
constexpr std::chrono::milliseconds debounceInterval{50};

} // namespace

AppDelegate::AppDelegate(HotKeyPlatform& hotKeyPlatform, QObject* parent)
    : QObject(parent)
    , m_hotKeyService(hotKeyPlatform)
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // The dictionary is opened before the shortcut can summon the panel that reads it.
    static_cast<void>(panelController());
    AppSettings& settings = AppSettings::shared();
    registerHotKey(settings.hotKeyBinding());
    settings.setOnHotKeyChange([delegate = QPointer(this)](const HotKeyBinding& binding) {
        if (delegate) {
            delegate->registerHotKey(binding);
        }
    });
    logger.info("Vellumora launched.");
}

void AppDelegate::applicationWillTerminate()
{
    m_hotKeyService.unregister();
    panelController().hide();
}

void AppDelegate::showPanel()
{
    panelController().show();
}

LookupViewModel& AppDelegate::viewModel()
{
    if (!m_viewModel) {
        m_viewModel = std::make_unique<LookupViewModel>(
            std::make_unique<DictionaryStore>(resultLimit, substringFallbackThreshold),
            std::make_unique<ClipboardPasteboard>(), debounceInterval, sleepOnMonotonicClock);
    }
    return *m_viewModel;
}

panel::LookupPanelController& AppDelegate::panelController()
{
    if (!m_panelController) {
        m_panelController = makePanelController();
    }
    return *m_panelController;
}

std::unique_ptr<panel::LookupPanelController> AppDelegate::makePanelController()
{
    // The root view's height callback holds the relay, which lives as long as the view.
    const auto relay = std::make_shared<panel::PanelHeightRelay>();
    LookupViewModel& model = viewModel();
    const QPointer<AppDelegate> delegate(this);
    auto rootView = std::make_unique<panel::PanelRootView>(
        model,
        [delegate] {
            if (delegate) {
                delegate->panelController().hide();
            }
        },
        [delegate] {
            if (delegate) {
                delegate->openSettings();
            }
        },
        [relay](qreal height) { relay->report(height); });

    auto controller = std::make_unique<panel::LookupPanelController>(std::move(rootView));
    relay->connect([target = QPointer(controller.get())](qreal height) {
        if (target) {
            target->applyContentHeight(height);
        }
    });
    controller->onDismiss = [target = QPointer(&model)] {
        if (target) {
            target->reset();
        }
    };
    return controller;
}

void AppDelegate::registerHotKey(const HotKeyBinding& binding)
{
    const QPointer<AppDelegate> delegate(this);
    const auto pressAction = [delegate] {
        if (delegate) {
            delegate->panelController().toggle();
        }
    };
    try {
        m_hotKeyService.registerBinding(binding, pressAction);
        return;
    } catch (const HotKeyError& error) {
        logger.error("Hotkey (keyCode %u, modifiers %u) failed to register: %s. Falling back to "
                     "the default (Option-Space).",
                     binding.keyCode, binding.modifiers, error.description());
    }
    try {
        m_hotKeyService.registerBinding(HotKeyBinding::defaultBinding, pressAction);
    } catch (const HotKeyError& error) {
        logger.error("The default hotkey also failed to register: %s. The panel can no longer be "
                     "summoned by keyboard.",
                     error.description());
    }
}

void AppDelegate::openSettings()
{
    // With no settings window to bring forward, the action does its second half only.
    panelController().hide();
}

} // namespace vellumora
