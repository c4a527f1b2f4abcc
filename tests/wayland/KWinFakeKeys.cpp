// Key presses for the KWin harness: KWin offers no virtual keyboard to clients (wtype does not
// work there), but its fake input interface takes key codes from any client when KWin runs with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. Each argument is a step, done in order:
//   --type TEXT    types TEXT: ASCII letters, digits and spaces, capitals with Shift
//   --key CHORD    presses CHORD, such as "Return", "Escape" or "alt+space", and releases it
// The keys are those of the US layout, KWin's default. Exits 0 once KWin has taken every event,
// 1 on a step it cannot do (nothing is sent then), 2 when KWin offers no fake input.
#include "fake-input-client-protocol.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <linux/input-event-codes.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <wayland-client.h>

namespace {

// One key stroke: the modifiers are pressed in this order, the key goes down and up while they are
// held, and they are released in reverse.
struct Press {
    std::vector<unsigned> modifiers;
    unsigned key = 0;
};

// Names are in lower case because keyOfName() lowers its input before comparing. Modifiers are
// ordinary keys here, so "alt" alone is a chord whose key is KEY_LEFTALT.
constexpr std::pair<std::string_view, unsigned> namedKeys[] = {
    {"return", KEY_ENTER},    {"escape", KEY_ESC},          {"space", KEY_SPACE},
    {"tab", KEY_TAB},         {"backspace", KEY_BACKSPACE}, {"home", KEY_HOME},
    {"end", KEY_END},         {"alt", KEY_LEFTALT},         {"ctrl", KEY_LEFTCTRL},
    {"shift", KEY_LEFTSHIFT}, {"super", KEY_LEFTMETA},
};

// The two arrays run in parallel. The key codes rise by one along each of these rows, so a
// letter's code is its row's start plus its column: 'e' is column 2 of the first row, and KEY_Q +
// 2 is KEY_E.
constexpr std::string_view letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr unsigned letterRowStarts[] = {KEY_Q, KEY_A, KEY_Z};

// Upper and lower case give the same key; Shift is the caller's to add. 'H' becomes 'h', column 5
// of the second row, hence KEY_A + 5, which is KEY_H.
std::optional<unsigned> keyOfCharacter(char character)
{
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a byte of non-ASCII text can be.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (std::size_t row = 0; row < std::size(letterRows); ++row) {
        if (const auto column = letterRows[row].find(lower); column != std::string_view::npos) {
            return letterRowStarts[row] + static_cast<unsigned>(column);
        }
    }
    if (character >= '1' && character <= '9') {
        return KEY_1 + static_cast<unsigned>(character - '1');
    }
    // Handled apart from the other digits because the code of 0 follows that of 9, as on the
    // keyboard, and does not precede that of 1.
    if (character == '0') {
        return KEY_0;
    }
    if (character == ' ') {
        return KEY_SPACE;
    }
    return std::nullopt;
}

std::optional<unsigned> keyOfName(std::string name)
{
    for (char& character : name) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    for (const auto& [known, key] : namedKeys) {
        if (name == known) {
            return key;
        }
    }
    // A single character stands for its own key, so "A" and "a" are the same here and Shift has to
    // be named in the chord. An empty name, as between the signs of "alt++space", is unknown.
    return name.size() == 1 ? keyOfCharacter(name.front()) : std::nullopt;
}

// Splits at each plus sign; the last key is the one struck and those before it are held.
// "alt+space" gives the modifier KEY_LEFTALT and the key KEY_SPACE. One unknown name rejects the
// whole chord.
std::optional<Press> chord(std::string_view text)
{
    Press press;
    std::vector<unsigned> keys;
    while (!text.empty()) {
        // Without a further plus sign this is npos, and substr() then takes all that remains.
        const std::size_t plus = text.find('+');
        const auto key = keyOfName(std::string(text.substr(0, plus)));
        if (!key) {
            return std::nullopt;
        }
        keys.push_back(*key);
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    }
    // Reached only for an empty text, since each pass of the loop adds a key or returns.
    if (keys.empty()) {
        return std::nullopt;
    }
    press.key = keys.back();
    keys.pop_back();
    press.modifiers = std::move(keys);
    return press;
}

// Turns the arguments, read in pairs, into strokes. main() calls this before it connects, so a
// mistake in a late step stops the earlier ones too. No arguments give an empty list, which is not
// an error.
std::optional<std::vector<Press>> presses(int argc, char* argv[])
{
    std::vector<Press> result;
    for (int index = 1; index < argc; index += 2) {
        const std::string_view step = argv[index];
        if (index + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[index]);
            return std::nullopt;
        }
        const std::string_view value = argv[index + 1];
        if (step == "--key") {
            const auto press = chord(value);
            if (!press) {
                std::fprintf(stderr, "unknown key chord: %s\n", argv[index + 1]);
                return std::nullopt;
            }
            result.push_back(*press);
        } else if (step == "--type") {
            // One stroke per character: "Ha" becomes KEY_H with Shift, then KEY_A without.
            // keyOfCharacter() drops the case, so it is looked up again here.
            for (const char character : value) {
                const auto key = keyOfCharacter(character);
                if (!key) {
                    std::fprintf(stderr, "cannot type %c\n", character);
                    return std::nullopt;
                }
                Press press;
                if (std::isupper(static_cast<unsigned char>(character))) {
                    press.modifiers.push_back(KEY_LEFTSHIFT);
                }
                press.key = *key;
                result.push_back(press);
            }
        } else {
            std::fprintf(stderr, "unknown step: %s\n", argv[index]);
            return std::nullopt;
        }
    }
    return result;
}

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

// Called once for each global during the first roundtrip. Version 4 is the first with the
// keyboard_key request; a newer offer is still bound as 4, the version this code speaks.
void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        static_cast<Globals*>(data)->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

// Does nothing, but must exist: libwayland aborts when an event arrives for which the listener has
// no handler.
void removed(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener registryListener{announced, removed};

} // namespace

int main(int argc, char* argv[])
{
    const auto steps = presses(argc, argv);
    if (!steps) {
        return 1;
    }
    // With a null name the display is taken from the environment, WAYLAND_DISPLAY above all.
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot connect to the Wayland display\n");
        return 2;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // Returns after the compositor's announcements have been dispatched, so a fakeInput that is
    // still null means that none was suitable.
    wl_display_roundtrip(display);
    int status = 0;
    if (globals.fakeInput == nullptr) {
        std::fprintf(stderr, "the compositor offers no org_kde_kwin_fake_input version 4\n");
        status = 2;
    } else {
        // The interface expects a client to introduce itself before it sends input, so this comes
        // ahead of the first key.
        org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Vellumora tests",
                                             "key presses of a test");
        for (const Press& press : *steps) {
            for (const unsigned modifier : press.modifiers) {
                org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, modifier, 1);
            }
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, press.key, 1);
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, press.key, 0);
            // Reverse order keeps the strokes nested: for "alt+space" the events are alt down,
            // space down, space up, alt up. Each key pressed is released, so none stays held for
            // the next stroke.
            for (auto modifier = press.modifiers.rbegin(); modifier != press.modifiers.rend();
                 ++modifier) {
                org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, *modifier, 0);
            }
            // Taken one chord at a time, as a typist's keys come.
            wl_display_roundtrip(display);
        }
        org_kde_kwin_fake_input_destroy(globals.fakeInput);
    }
    wl_registry_destroy(registry);
    // Requests are buffered on the client's side; this sends what is left and waits until the
    // compositor has handled it before the connection closes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
