#include "settings/AppSettings.h"

#include <QSettings>
#include <utility>

namespace vellumora {

namespace {

const QString keyCodeKey = QStringLiteral("hotKeyCode");
const QString modifiersKey = QStringLiteral("hotKeyModifiers");
const QString lookUpSelectionKey = QStringLiteral("lookUpSelection");
const QString keepHistoryKey = QStringLiteral("keepHistory");

// The low 32 bits of a stored integer; 0 for anything that is not one.
std::uint32_t lowBits(const QVariant& stored)
{
    return static_cast<std::uint32_t>(stored.toLongLong());
}

HotKeyBinding load(const QSettings& defaults)
{
    if (!defaults.contains(keyCodeKey) || !defaults.contains(modifiersKey)) {
        return HotKeyBinding::defaultBinding;
    }
    return {lowBits(defaults.value(keyCodeKey)), lowBits(defaults.value(modifiersKey))};
}

// A switch that is on unless the user turned it off.
bool loadSwitch(const QSettings& defaults, const QString& key)
{
    const QVariant stored = defaults.value(key);
    if (stored.typeId() == QMetaType::Bool) {
        return stored.toBool();
    }
    // A text store hands a Boolean back as the text it wrote; any other text means nothing.
    return stored.toString() != QLatin1String("false");
}

} // namespace

std::unique_ptr<QSettings> userConfiguration()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("vellumora"), QStringLiteral("vellumora"));
}

AppSettings::AppSettings(QSettings& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_hotKeyBinding(load(defaults))
    , m_looksUpSelection(loadSwitch(defaults, lookUpSelectionKey))
    , m_keepsHistory(loadSwitch(defaults, keepHistoryKey))
{
}

void AppSettings::setHotKeyBinding(HotKeyBinding binding)
{
    if (binding == m_hotKeyBinding) {
        return;
    }
    m_hotKeyBinding = binding;
    m_defaults.setValue(keyCodeKey, static_cast<qint64>(binding.keyCode));
    m_defaults.setValue(modifiersKey, static_cast<qint64>(binding.modifiers));
    // Observers run after the writes, so that one that sets the binding again is the last to
    // write.
    emit hotKeyBindingChanged(binding);
    if (m_onHotKeyChange) {
        const HotKeyChangeListener listener = m_onHotKeyChange;
        listener(binding);
    }
}

void AppSettings::setOnHotKeyChange(HotKeyChangeListener listener)
{
    m_onHotKeyChange = std::move(listener);
}

} // namespace vellumora

namespace vellumora {

void AppSettings::setLooksUpSelection(bool enabled)
{
    if (enabled == m_looksUpSelection) {
        return;
    }
    m_looksUpSelection = enabled;
    m_defaults.setValue(lookUpSelectionKey, enabled);
    emit looksUpSelectionChanged(enabled);
}

} // namespace vellumora

namespace vellumora {

void AppSettings::setKeepsHistory(bool enabled)
{
    if (enabled == m_keepsHistory) {
        return;
    }
    m_keepsHistory = enabled;
    m_defaults.setValue(keepHistoryKey, enabled);
    emit keepsHistoryChanged(enabled);
}

} // namespace vellumora
