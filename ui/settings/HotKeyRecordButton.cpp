/*
 * Draws a push button whose focus look follows a recording flag in place of the real keyboard
 * focus. The owner flips the flag, which schedules a repaint, and painting lays a translucent ring
 * over the style's own button.
 */
#include "ui/settings/HotKeyRecordButton.h"

#include "ui/settings/SettingsStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vellumora::settings {

namespace {

constexpr qreal ringWidth = 2.5;
constexpr qreal ringRadius = 5;

} // namespace

HotKeyRecordButton::HotKeyRecordButton(QWidget* parent)
    : QPushButton(parent)
{
    setFont(style::recorderFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Inside a dialog, an auto-default button can be pressed by Return; this one has to be clicked
    // or activated itself.
    setAutoDefault(false);
}

QSize HotKeyRecordButton::sizeHint() const
{
    return QPushButton::sizeHint() + style::buttonPadding;
}

void HotKeyRecordButton::setRecording(bool isRecording)
{
    if (m_isRecording == isRecording) {
        return;
    }
    m_isRecording = isRecording;
    update();
}

void HotKeyRecordButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Both flags are overwritten after initStyleOption has filled them from the widget, so real
    // focus alone leaves no mark.
    option.state.setFlag(QStyle::State_HasFocus, m_isRecording);
    option.state.setFlag(QStyle::State_KeyboardFocusChange, m_isRecording);
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!m_isRecording) {
        return;
    }
    QColor ring = palette().color(QPalette::Highlight);
    ring.setAlphaF(0.55F);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, ringWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path: at 2.5 wide it reaches 1.25 to either side, so the path moves
    // in by 1.25 to keep the stroke within the widget.
    const qreal inset = ringWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), ringRadius,
                            ringRadius);
}

} // namespace vellumora::settings
