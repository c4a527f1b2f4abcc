/*
 * Looks up the binding's display string in the HotKeyRecorderView translation context; without a
 * translation it comes back unchanged.
 */
#include "ui/settings/ShortcutText.h"

#include <QCoreApplication>

namespace vellumora::settings {

QString shortcutText(const HotKeyBinding& binding)
{
    return QCoreApplication::translate("HotKeyRecorderView",
                                       binding.displayString().toUtf8().constData());
}

} // namespace vellumora::settings
