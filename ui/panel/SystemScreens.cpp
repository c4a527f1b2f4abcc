/*
 * Takes a snapshot of Qt's screens and of the pointer, both in Qt's global coordinates, into a
 * plain layout value.
 */
#include "ui/panel/SystemScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vellumora::panel {

ScreenLayout currentScreenLayout()
{
    ScreenLayout layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* const primary = QGuiApplication::primaryScreen();
    for (const QScreen* const screen : screens) {
        if (screen == primary) {
            // The size before the append is the index this screen is about to get.
            layout.primary = layout.screens.size();
        }
        layout.screens.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    }
    layout.pointer = QCursor::pos();
    return layout;
}

} // namespace vellumora::panel
