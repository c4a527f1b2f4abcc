/*
 * Turns the outcome of a shortcut registration into the sentences shown to the user. describe
 * takes one of two paths: activeSentence when the requested shortcut is in force or nothing was
 * refused, otherwise refusalSentence followed by what works instead. Both take the desktop family,
 * which desktopFamily reads from a list of names, to point at the right place in the desktop's
 * settings. Nothing is stored between calls.
 */
#include "ui/settings/HotKeyStatusText.h"

#include "ui/settings/ShortcutText.h"

namespace vellumora::settings {

namespace {

// A free function has no tr of its own, so the strings borrow HotKeyStatusModel's. That class name
// is their translation context: under another class, existing translations would no longer be
// found.
QString refusalSentence(const HotKeyBinding& binding, HotKeyStatus::Refusal refusal,
                        DesktopFamily desktop)
{
    switch (refusal) {
    case HotKeyStatus::Refusal::registrationFailed:
        return HotKeyStatusModel::tr("%1 is in use by another application.")
            .arg(shortcutText(binding));
    case HotKeyStatus::Refusal::invalidModifiers:
        return HotKeyStatusModel::tr("%1 cannot be a shortcut: it needs at least one modifier key.")
            .arg(shortcutText(binding));
    case HotKeyStatus::Refusal::shortcutsUnavailable:
        switch (desktop) {
        case DesktopFamily::kde:
            return HotKeyStatusModel::tr(
                "The desktop gives Vellumora no global shortcut. In System "
                "Settings, Shortcuts, add this command with keys of your choice "
                "to show and hide the lookup panel:");
        case DesktopFamily::gnome:
            // GNOME's window menu holds Alt+Space, and a custom shortcut on it never fires.
            return HotKeyStatusModel::tr(
                "The desktop gives Vellumora no global shortcut. In Settings, "
                "Keyboard, Custom Shortcuts, add this command with keys GNOME "
                "does not use itself (not Alt+Space, which opens the window "
                "menu) to show and hide the lookup panel:");
        // Leaves only the inner switch, so the general sentence below is still reached.
        case DesktopFamily::other: break;
        }
        return HotKeyStatusModel::tr(
            "The desktop gives Vellumora no global shortcut. Bind this command "
            "to a shortcut in the desktop's keyboard settings to show and hide "
            "the lookup panel:");
    }
    // Reached only with a value that no case names. Without a default label, compilers can warn
    // about an enumerator that was forgotten.
    return {};
}

QString activeSentence(const HotKeyStatus& status, DesktopFamily desktop)
{
    if (status.trigger.isEmpty() && status.desktopChoosesKeys) {
        // A desktop that holds the keys itself (Plasma's KRunner, GNOME's window menu) may
        // bind the shortcut to no keys and say nothing.
        return HotKeyStatusModel::tr(
                   "The desktop bound the shortcut without saying to which keys. If %1 "
                   "does nothing, the desktop uses it itself: choose other keys in its "
                   "settings.")
            .arg(shortcutText(status.requested));
    }
    // The desktop's own words win over the keys asked for: with a trigger of "Ctrl+F12" the
    // sentence names Ctrl+F12, even if the request was Alt-Space.
    QString sentence =
        status.trigger.isEmpty()
            ? HotKeyStatusModel::tr("%1 is active.").arg(shortcutText(status.requested))
            : HotKeyStatusModel::tr("The desktop bound the shortcut to %1.").arg(status.trigger);
    // The desktop chose the keys, and only its own settings change them.
    if (!status.trigger.isEmpty() && desktop == DesktopFamily::kde) {
        sentence +=
            QLatin1Char(' ') +
            HotKeyStatusModel::tr("Other keys can be chosen in System Settings, Shortcuts.");
    }
    if (status.onlyWithX11Focus) {
        sentence +=
            QLatin1Char(' ') + HotKeyStatusModel::tr("On this Wayland session it works only while "
                                                     "an X11 window has the focus.");
    }
    return sentence;
}

} // namespace

// Entries are compared whole and without regard to case, and the first known one wins:
// "ubuntu:GNOME" passes over "ubuntu" and gives gnome. An empty value matches nothing and gives
// other.
DesktopFamily desktopFamily(QByteArrayView currentDesktop)
{
    for (const QByteArray& name : currentDesktop.toByteArray().split(':')) {
        if (name.compare("KDE", Qt::CaseInsensitive) == 0) {
            return DesktopFamily::kde;
        }
        if (name.compare("GNOME", Qt::CaseInsensitive) == 0) {
            return DesktopFamily::gnome;
        }
    }
    return DesktopFamily::other;
}

QString describe(const HotKeyStatus& status, DesktopFamily desktop)
{
    // An empty `active` never equals the requested binding, so a status without a shortcut passes
    // here only if it has no refusal either. Past this point `refusal` always holds a value, which
    // the dereference below relies on.
    if (status.active == status.requested || !status.refusal) {
        return activeSentence(status, desktop);
    }
    QStringList sentences{refusalSentence(status.requested, *status.refusal, desktop)};
    if (status.refusal == HotKeyStatus::Refusal::shortcutsUnavailable) {
        // This text ends in a colon that leads to the command shown beside it, so no sentence may
        // follow.
        return sentences.constFirst();
    }
    if (status.active) {
        sentences.push_back(HotKeyStatusModel::tr("Vellumora is using %1 instead.")
                                .arg(shortcutText(*status.active)));
        return sentences.join(QLatin1Char(' '));
    }
    // The default was tried in its place and refused as well; the default is always valid.
    if (status.requested != HotKeyBinding::defaultBinding) {
        sentences.push_back(HotKeyStatusModel::tr("%1 is in use by another application too.")
                                .arg(shortcutText(HotKeyBinding::defaultBinding)));
    }
    // If the default itself was requested, the first sentence has already named it and two
    // sentences result; for any other request that was refused there are three.
    sentences.push_back(
        HotKeyStatusModel::tr("Vellumora has no shortcut; open it from the application menu."));
    return sentences.join(QLatin1Char(' '));
}

} // namespace vellumora::settings
