/*
 * Stores a changed status before announcing it, so slots read the new one.
 */
#include "shortcut/HotKeyStatus.h"

namespace vellumora {

void HotKeyStatusModel::setStatus(const HotKeyStatus& status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    emit statusChanged();
}

} // namespace vellumora
