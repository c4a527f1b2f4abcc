/*
 * Sorts a key press into one of four kinds by testing the key's position and the layout's meaning
 * together. The order of the tests decides where several could apply.
 */
#include "ui/settings/RecordedKey.h"

#include "hotkey/KeyTable.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <optional>

namespace vellumora::settings {

namespace {

constexpr std::uint32_t escapeKeyCode = 53;

bool isModifierKey(int key)
{
    constexpr std::array<int, 12> modifierKeys{
        Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Meta,    Qt::Key_Alt,
        Qt::Key_AltGr,   Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,
        Qt::Key_Hyper_R, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Mode_switch,
    };
    return std::find(modifierKeys.begin(), modifierKeys.end(), key) != modifierKeys.end();
}

} // namespace

RecordedKey recordedKey(const QKeyEvent& event)
{
    const std::optional<std::uint32_t> keyCode = virtualKeyCodeOfXkb(event.nativeScanCode());
    // Without a key code the first comparison is simply false, and the layout's key decides.
    if (keyCode == escapeKeyCode || event.key() == Qt::Key_Escape) {
        return {RecordedKey::Kind::escape, {}};
    }
    // Tested before the missing key code, so that a modifier the table lacks is not reported as an
    // unknown key.
    if (isModifierKey(event.key()) || (keyCode && isModifierKeyCode(*keyCode))) {
        return {RecordedKey::Kind::modifierKey, {}};
    }
    if (!keyCode) {
        return {RecordedKey::Kind::unknownKey, {}};
    }
    return {RecordedKey::Kind::combination, {*keyCode, carbonModifiers(event.modifiers())}};
}

} // namespace vellumora::settings
