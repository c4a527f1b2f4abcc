/*
 * Draws a small fixed-size settings button with a gear symbol and passes its clicks to the onClick
 * callback.
 */
#include "ui/panel/GearButton.h"

#include "ui/panel/PanelIcons.h"
#include "ui/panel/PanelStyle.h"

#include <QPainter>

namespace vellumora::panel {

namespace {

constexpr int buttonSize = 24;
constexpr qreal symbolSize = 15;

} // namespace

GearButton::GearButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(buttonSize, buttonSize);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Settings (Ctrl-Comma)"));
    setAccessibleName(tr("Settings"));
    // onClick is looked up at the time of the click, so it may be set after construction or left
    // empty.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick) {
            onClick();
        }
    });
}

QSize GearButton::sizeHint() const
{
    return {buttonSize, buttonSize};
}

void GearButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = style::secondaryLabel(palette());
    if (isDown()) {
        color = style::primaryLabel(palette());
    }
    // Centres the symbol: (24 - 15) / 2 puts it 4.5 from each edge.
    const QRectF box((width() - symbolSize) / 2, (height() - symbolSize) / 2, symbolSize,
                     symbolSize);
    icons::paintGear(painter, box, color, 1.3);
}

} // namespace vellumora::panel
