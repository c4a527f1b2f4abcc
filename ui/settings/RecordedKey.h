#pragma once

#include "hotkey/HotKeyBinding.h"

class QKeyEvent;

namespace vellumora::settings {

// What a key press means to the shortcut recorder.
struct RecordedKey {
    enum class Kind {
        // The Escape key, by its position or by what the layout makes of it.
        escape,
        // A modifier or lock key on its own (Shift, Ctrl, Alt, AltGr, Super, Caps Lock, ...).
        modifierKey,
        // A key with a virtual key code; `binding` holds it with the modifiers held, which may
        // be none.
        combination,
        // A key outside the key-name table (the keypad, media keys), which no shortcut can name.
        unknownKey,
    };

    Kind kind = Kind::unknownKey;
    HotKeyBinding binding;
};

// Reads a key press as the recorder needs it. The key's position comes from the event's native
// scan code, which on X is the X key code, through the table of key positions; its modifiers
// from the event's modifier flags (Ctrl, Alt, Shift and Super count; the keypad flag does not).
[[nodiscard]] RecordedKey recordedKey(const QKeyEvent& event);

} // namespace vellumora::settings
