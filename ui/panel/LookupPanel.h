#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace vellumora::panel {

// The floating window of the lookup panel: frameless, above other windows, translucent, with
// no task-bar entry, yet able to take the keyboard focus so that its search field gets the
// typing. It hosts one content widget, the card, which draws its rounded shape itself and fills
// the window's width and the top of its height; below the card the window is transparent and
// takes no input.
class LookupPanel final : public QWidget {
    Q_OBJECT

public:
    explicit LookupPanel(std::unique_ptr<QWidget> content);

    // Called when the window manager, a key or the application's quitting closes the panel, so
    // that its owner hides it the one way that also resets what it shows.
    std::function<void()> onCloseRequest;

    // Moves and sizes the window to `frame`, fixing its size there, with a card of
    // `cardHeight` at its top: only the controller sizes the panel, and a window of one fixed
    // size is one that tiling compositors float rather than tile.
    void setFrame(const QRect& frame, int cardHeight);
    // Changes the card's height within the window, at most the window's.
    void setCardHeight(int cardHeight);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutCard();

    QWidget* const m_card;
    int m_cardHeight;
};

} // namespace vellumora::panel
