#include "ui/panel/LookupPanel.h"

#include "ui/panel/PanelMetrics.h"

#include <QCloseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>

namespace vellumora::panel {

LookupPanel::LookupPanel(std::unique_ptr<QWidget> content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_card(content.release())
    , m_cardHeight(static_cast<int>(searchRowHeight))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Vellumora"));
    // The controller alone decides the heights; the card never holds the window open.
    m_card->setParent(this);
    setFixedSize(static_cast<int>(panelWidth), m_cardHeight);
}

void LookupPanel::setFrame(const QRect& frame, int cardHeight)
{
    m_cardHeight = cardHeight;
    setFixedSize(frame.size());
    setGeometry(frame);
    layOutCard();
}

void LookupPanel::setCardHeight(int cardHeight)
{
    m_cardHeight = cardHeight;
    layOutCard();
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
    layOutCard();
}

void LookupPanel::layOutCard()
{
    const QRect card(0, 0, width(), std::min(m_cardHeight, height()));
    m_card->setGeometry(card);
    // Without a compositor the transparent corners would show as black; the mask cuts them
    // off. With one it costs only the anti-aliasing of the corners' outer edge. Below the card
    // the mask also lets clicks through to what lies under the window.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), cardCornerRadius, cardCornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace vellumora::panel
