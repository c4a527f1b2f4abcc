#include "ui/panel/LookupPanel.h"

#include "ui/panel/PanelMetrics.h"

#include <QCloseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vellumora::panel {

LookupPanel::LookupPanel(std::unique_ptr<QWidget> content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Vellumora"));
    setFixedSize(static_cast<int>(panelWidth), static_cast<int>(searchRowHeight));

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The controller alone decides the height; the content never holds the window open.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(content.release());
}

void LookupPanel::setFrame(const QRect& frame)
{
    setFixedSize(frame.size());
    setGeometry(frame);
}

void LookupPanel::closeEvent(QCloseEvent* event)
{
    // The controller hides the panel its own way; the close is then accepted, because quitting
    // closes every window first and gives up at the first that refuses.
    if (onCloseRequest) {
        onCloseRequest();
    }
    event->accept();
}

void LookupPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without a compositor the transparent corners would show as black; the mask cuts them
    // off. With one it costs only the anti-aliasing of the corners' outer edge.
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cardCornerRadius, cardCornerRadius);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}

} // namespace vellumora::panel
