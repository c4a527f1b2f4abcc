/*
 * Turns the outcome of registering the global shortcut into sentences for the user, and holds the
 * latest outcome for listeners. describe picks between a report of success and a refusal followed
 * by what is in force instead, using the two sentence helpers.
 */
#include "ui/settings/HotKeyStatus.h"

#include "ui/settings/ShortcutText.h"

#include <QCoreApplication>

namespace vellumora::settings {

namespace {

// Free functions have no tr of their own, so the translation context is named here.
QString translated(const char* text)
{
    return QCoreApplication::translate("HotKeyStatus", text);
}

QString refusalSentence(const HotKeyBinding& binding, HotKeyStatus::Refusal refusal)
{
    switch (refusal) {
    case HotKeyStatus::Refusal::inUse:
        return translated("%1 is in use by another application.").arg(shortcutText(binding));
    case HotKeyStatus::Refusal::invalid:
        return translated("%1 cannot be a shortcut: it needs at least one modifier key.")
            .arg(shortcutText(binding));
    case HotKeyStatus::Refusal::unavailable:
        return translated("The desktop gives Vellumora no global shortcut. Bind this command "
                          "to a shortcut in the desktop's keyboard settings to show and hide "
                          "the lookup panel:");
    }
    return {};
}

QString activeSentence(const HotKeyStatus& status)
{
    // A trigger text reported by the desktop wins over the requested shortcut, since the desktop
    // may have chosen other keys.
    QString sentence =
        status.trigger.isEmpty()
            ? translated("%1 is active.").arg(shortcutText(status.requested))
            : translated("The desktop bound the shortcut to %1.").arg(status.trigger);
    if (status.onlyWithX11Focus) {
        sentence += QLatin1Char(' ') + translated("On this Wayland session it works only while "
                                                  "an X11 window has the focus.");
    }
    return sentence;
}

} // namespace

QString describe(const HotKeyStatus& status)
{
    // Success is tested first, so a refusal is passed over when the requested shortcut is active
    // after all. Past this point a refusal is present and can be dereferenced.
    if (status.active == status.requested || !status.refusal) {
        return activeSentence(status);
    }
    QStringList sentences{refusalSentence(status.requested, *status.refusal)};
    // This text ends in a colon that leads to something shown after it, so no sentence may follow.
    if (status.refusal == HotKeyStatus::Refusal::unavailable) {
        return sentences.constFirst();
    }
    // A different shortcut is in force, so the text is two sentences: why the requested one was
    // refused and which one replaces it.
    if (status.active) {
        sentences.push_back(
            translated("Vellumora is using %1 instead.").arg(shortcutText(*status.active)));
        return sentences.join(QLatin1Char(' '));
    }
    // The default was tried in its place and refused as well; the default is always valid.
    if (status.requested != HotKeyBinding::defaultBinding) {
        sentences.push_back(translated("%1 is in use by another application too.")
                                .arg(shortcutText(HotKeyBinding::defaultBinding)));
    }
    sentences.push_back(
        translated("Vellumora has no shortcut; open it from the application menu."));
    return sentences.join(QLatin1Char(' '));
}

void HotKeyStatusModel::setStatus(const HotKeyStatus& status)
{
    // Listeners hear of real changes only, and the new value is in place before the signal, so a
    // slot that reads the status gets the current one.
    if (m_status == status) {
        return;
    }
    m_status = status;
    emit statusChanged();
}

} // namespace vellumora::settings
