#include "platform/wayland/PrimarySelectionSource.h"

#include "platform/wayland/PipeTextReader.h"
#include "platform/wayland/UniqueFd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <primary-selection-unstable-v1-client-protocol.h>
#include <qpa/qplatformnativeinterface.h>
#include <utility>
#include <vector>
#include <wayland-client.h>

namespace vellumora::wayland {

namespace {

// More than any text the panel would look up; a longer selection is not read to its end.
constexpr qsizetype longestRead = 4096; // bytes

// The text types asked for, best first. Whatever comes is read as UTF-8, which plain ASCII is.
const std::array<const char*, 3> textTypes{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

// A Wayland object of ours, destroyed (with the request that tells the compositor) when this goes.
template <typename Object, void (*destroy)(Object*)>
struct ProxyDeleter {
    void operator()(Object* object) const { destroy(object); }
};
template <typename Object, void (*destroy)(Object*)>
using Proxy = std::unique_ptr<Object, ProxyDeleter<Object, destroy>>;

using ManagerProxy =
    Proxy<zwp_primary_selection_device_manager_v1, zwp_primary_selection_device_manager_v1_destroy>;
using DeviceProxy = Proxy<zwp_primary_selection_device_v1, zwp_primary_selection_device_v1_destroy>;
using OfferProxy = Proxy<zwp_primary_selection_offer_v1, zwp_primary_selection_offer_v1_destroy>;
using SeatProxy = Proxy<wl_seat, wl_seat_destroy>;
using RegistryProxy = Proxy<wl_registry, wl_registry_destroy>;
using QueueProxy = Proxy<wl_event_queue, wl_event_queue_destroy>;

void destroyDisplayWrapper(wl_display* wrapper)
{
    wl_proxy_wrapper_destroy(wrapper);
}
using DisplayWrapper = Proxy<wl_display, destroyDisplayWrapper>;

// A selection the compositor offers, with the types its owner can give it in.
struct Offer {
    OfferProxy proxy;
    QStringList types;
};

bool ownedByThisApplication()
{
    return QGuiApplication::clipboard()->ownsSelection();
}

std::optional<QByteArray> textTypeOf(const Offer& offer)
{
    for (const char* const type : textTypes) {
        if (offer.types.contains(QLatin1String(type))) {
            return QByteArray(type);
        }
    }
    return std::nullopt;
}

// The globals that a selection device needs, bound on the display's default queue, which the
// toolkit dispatches on the main thread.
struct Globals {
    SeatProxy seat;
    ManagerProxy manager;
};

struct Announced {
    // The globals' names.
    std::optional<std::uint32_t> seat;
    std::optional<std::uint32_t> manager;
};

void announceGlobal(void* data, wl_registry* /*registry*/, std::uint32_t name,
                    const char* interface, std::uint32_t /*version*/)
{
    auto& announced = *static_cast<Announced*>(data);
    // The first seat is the one the toolkit takes for its own.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !announced.seat) {
        announced.seat = name;
    } else if (std::strcmp(interface, zwp_primary_selection_device_manager_v1_interface.name) ==
               0) {
        announced.manager = name;
    }
}

void removeGlobal(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{announceGlobal, removeGlobal};

// Asks the compositor for its globals on a queue of our own, so that waiting for its answer
// dispatches none of the toolkit's events. Waits only for the compositor, never for another
// client.
std::optional<Globals> bindGlobals(wl_display* display)
{
    const QueueProxy queue(wl_display_create_queue(display));
    const DisplayWrapper wrapper(static_cast<wl_display*>(wl_proxy_create_wrapper(display)));
    if (!queue || !wrapper) {
        return std::nullopt;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper.get()), queue.get());
    const RegistryProxy registry(wl_display_get_registry(wrapper.get()));
    Announced announced;
    if (!registry || wl_registry_add_listener(registry.get(), &registryListener, &announced) != 0 ||
        wl_display_roundtrip_queue(display, queue.get()) < 0 || !announced.seat ||
        !announced.manager) {
        return std::nullopt;
    }
    // Version 1 of each: the seat only names the seat, and its events go unheard.
    Globals globals{
        SeatProxy(static_cast<wl_seat*>(
            wl_registry_bind(registry.get(), *announced.seat, &wl_seat_interface, 1))),
        ManagerProxy(static_cast<zwp_primary_selection_device_manager_v1*>(
            wl_registry_bind(registry.get(), *announced.manager,
                             &zwp_primary_selection_device_manager_v1_interface, 1))),
    };
    if (!globals.seat || !globals.manager) {
        return std::nullopt;
    }
    // Onto the default queue before ours goes, and before the device is made from the manager:
    // a new object's events go to the queue of the object that made it.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.seat.get()), nullptr);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.manager.get()), nullptr);
    return globals;
}

} // namespace

struct PrimarySelectionSource::State {
    wl_display* display = nullptr;
    Globals globals;
    DeviceProxy device;
    // Offers announced and not yet made the selection: the compositor names one right after.
    std::vector<std::unique_ptr<Offer>> announced;
    std::unique_ptr<Offer> selection;
    // The watch that selections go to, told apart from earlier ones by its number.
    std::uint64_t watchNumber = 0;
    Handler onSelection;
    // Declared last so that it goes first, closing its pipe.
    std::unique_ptr<PipeTextReader> read;

    void offerAnnounced(zwp_primary_selection_offer_v1* proxy);
    void selected(zwp_primary_selection_offer_v1* proxy);
    void readSelection();
    void report(const SelectedText& selected) const;

    static const zwp_primary_selection_device_v1_listener deviceListener;
};

namespace {

void offerType(void* data, zwp_primary_selection_offer_v1* /*offer*/, const char* type)
{
    static_cast<Offer*>(data)->types.append(QString::fromUtf8(type));
}

const zwp_primary_selection_offer_v1_listener offerListener{offerType};

} // namespace

const zwp_primary_selection_device_v1_listener PrimarySelectionSource::State::deviceListener{
    [](void* data, zwp_primary_selection_device_v1* /*device*/,
       zwp_primary_selection_offer_v1* offer) { static_cast<State*>(data)->offerAnnounced(offer); },
    [](void* data, zwp_primary_selection_device_v1* /*device*/,
       zwp_primary_selection_offer_v1* offer) { static_cast<State*>(data)->selected(offer); },
};

void PrimarySelectionSource::State::offerAnnounced(zwp_primary_selection_offer_v1* proxy)
{
    auto offer = std::make_unique<Offer>(Offer{OfferProxy(proxy), {}});
    zwp_primary_selection_offer_v1_add_listener(proxy, &offerListener, offer.get());
    announced.push_back(std::move(offer));
}

void PrimarySelectionSource::State::selected(zwp_primary_selection_offer_v1* proxy)
{
    // A read of the selection before is of no use any more.
    read.reset();
    selection.reset();
    for (auto& offer : announced) {
        if (proxy != nullptr && offer->proxy.get() == proxy) {
            selection = std::move(offer);
        }
    }
    // Any other announced offer has been passed over for good.
    announced.clear();
    if (selection && onSelection) {
        readSelection();
    }
}

void PrimarySelectionSource::State::readSelection()
{
    if (ownedByThisApplication()) {
        report({QString(), true});
        return;
    }
    // Only an offer of text is read: an image is never asked for.
    const std::optional<QByteArray> type = textTypeOf(*selection);
    std::optional<Pipe> pipe = type ? openPipeForWriter() : std::nullopt;
    if (!pipe) {
        return;
    }
    zwp_primary_selection_offer_v1_receive(selection->proxy.get(), type->constData(),
                                           pipe->writeEnd.get());
    // The request holds a duplicate of the write end until it is sent; ours must go, so that
    // the owner's closing its own ends the text.
    pipe->writeEnd.reset();
    wl_display_flush(display);
    read = std::make_unique<PipeTextReader>(std::move(pipe->readEnd), longestRead,
                                            [this](const std::optional<QString>& text) {
                                                if (text) {
                                                    report({*text, false});
                                                }
                                            });
}

void PrimarySelectionSource::State::report(const SelectedText& selected) const
{
    if (onSelection) {
        // A copy: the receiver may end the watch, which lets go of the handler.
        const Handler handler = onSelection;
        handler(selected);
    }
}

std::unique_ptr<PrimarySelectionSource> PrimarySelectionSource::create()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return nullptr;
    }
    QPlatformNativeInterface* const native = QGuiApplication::platformNativeInterface();
    auto* const display =
        native != nullptr
            ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
            : nullptr;
    if (display == nullptr) {
        return nullptr;
    }
    std::optional<Globals> globals = bindGlobals(display);
    if (!globals) {
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->display = display;
    state->globals = std::move(*globals);
    state->device = DeviceProxy(zwp_primary_selection_device_manager_v1_get_device(
        state->globals.manager.get(), state->globals.seat.get()));
    if (!state->device) {
        return nullptr;
    }
    zwp_primary_selection_device_v1_add_listener(state->device.get(), &State::deviceListener,
                                                 state.get());
    wl_display_flush(display);
    return std::unique_ptr<PrimarySelectionSource>(new PrimarySelectionSource(std::move(state)));
}

PrimarySelectionSource::PrimarySelectionSource(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

PrimarySelectionSource::~PrimarySelectionSource()
{
    // The objects go now, while the connection exists; a watch that outlives this finds none.
    m_state->onSelection = nullptr;
    m_state->read.reset();
    m_state->selection.reset();
    m_state->announced.clear();
    m_state->device.reset();
    m_state->globals = {};
    wl_display_flush(m_state->display);
}

std::unique_ptr<SelectionSource::Watch> PrimarySelectionSource::watch(Handler onSelection)
{
    const std::uint64_t number = ++m_state->watchNumber;
    m_state->read.reset();
    m_state->onSelection = std::move(onSelection);
    return std::make_unique<StoppingWatch>([state = std::weak_ptr(m_state), number] {
        if (const auto alive = state.lock(); alive && alive->watchNumber == number) {
            alive->onSelection = nullptr;
            alive->read.reset();
        }
    });
}

} // namespace vellumora::wayland
