// Prints an activation token of the compositor's (xdg-activation-v1) for a test to hand to a
// command, as a launcher or a desktop's shortcut hands one to what it starts. Exits 1 when the
// compositor offers no activation or gives no token.
#include "xdg-activation-v1-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <wayland-client.h>

namespace {

struct State {
    xdg_activation_v1* activation = nullptr;
    std::string token;
    bool done = false;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t /*version*/)
{
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        static_cast<State*>(data)->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

void removed(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener registryListener{announced, removed};

void tokenDone(void* data, xdg_activation_token_v1* /*token*/, const char* token)
{
    auto* state = static_cast<State*>(data);
    state->token = token;
    state->done = true;
}

constexpr xdg_activation_token_v1_listener tokenListener{tokenDone};

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot connect to the Wayland display\n");
        return 1;
    }
    State state;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &state);
    wl_display_roundtrip(display);
    int status = 1;
    if (state.activation == nullptr) {
        std::fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
    } else {
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(state.activation);
        xdg_activation_token_v1_add_listener(token, &tokenListener, &state);
        xdg_activation_token_v1_commit(token);
        while (!state.done && wl_display_dispatch(display) >= 0) {
        }
        if (state.done && !state.token.empty()) {
            std::printf("%s\n", state.token.c_str());
            status = 0;
        }
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(state.activation);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
