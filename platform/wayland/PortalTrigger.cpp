#include "platform/wayland/PortalTrigger.h"

#include "hotkey/KeyTable.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

namespace vellumora::wayland {

namespace {

struct Keysym {
    std::string_view keyName;
    std::string_view keysym;
};

// The keysym of each named key other than the letters, the digits and the function keys, which
// are converted by rule below.
constexpr std::array<Keysym, 25> namedKeysyms{{
    {"'", "apostrophe"},    {",", "comma"},          {"-", "minus"},
    {".", "period"},        {"/", "slash"},          {";", "semicolon"},
    {"=", "equal"},         {"Delete", "BackSpace"}, {"Down Arrow", "Down"},
    {"End", "End"},         {"Escape", "Escape"},    {"Forward Delete", "Delete"},
    {"Home", "Home"},       {"Left Arrow", "Left"},  {"Page Down", "Page_Down"},
    {"Page Up", "Page_Up"}, {"Return", "Return"},    {"Right Arrow", "Right"},
    {"Space", "space"},     {"Tab", "Tab"},          {"Up Arrow", "Up"},
    {"[", "bracketleft"},   {"\\", "backslash"},     {"]", "bracketright"},
    {"`", "grave"},
}};

static_assert(std::ranges::is_sorted(namedKeysyms, {}, &Keysym::keyName));

bool isFunctionKeyName(const QString& name)
{
    if (name.size() < 2 || name.front() != QLatin1Char('F')) {
        return false;
    }
    return std::all_of(name.cbegin() + 1, name.cend(), [](QChar c) { return c.isDigit(); });
}

std::optional<QString> keysymName(std::uint32_t keyCode)
{
    const QString name = keyName(keyCode);
    const std::string utf8 = name.toStdString();
    const auto named =
        std::ranges::lower_bound(namedKeysyms, std::string_view(utf8), {}, &Keysym::keyName);
    if (named != namedKeysyms.end() && named->keyName == utf8) {
        return QString::fromLatin1(named->keysym.data(),
                                   static_cast<qsizetype>(named->keysym.size()));
    }
    if (name.size() == 1 && name.front().isLetterOrNumber()) {
        return name.toLower();
    }
    if (isFunctionKeyName(name)) {
        return name;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> portalTrigger(const HotKeyBinding& binding)
{
    if (!binding.isValid()) {
        return std::nullopt;
    }
    const std::optional<QString> key = keysymName(binding.keyCode);
    if (!key) {
        return std::nullopt;
    }
    QStringList parts;
    if ((binding.modifiers & controlKey) != 0) {
        parts.append(QStringLiteral("CTRL"));
    }
    if ((binding.modifiers & optionKey) != 0) {
        parts.append(QStringLiteral("ALT"));
    }
    if ((binding.modifiers & shiftKey) != 0) {
        parts.append(QStringLiteral("SHIFT"));
    }
    if ((binding.modifiers & cmdKey) != 0) {
        parts.append(QStringLiteral("LOGO"));
    }
    parts.append(*key);
    return parts.join(QLatin1Char('+'));
}

} // namespace vellumora::wayland
