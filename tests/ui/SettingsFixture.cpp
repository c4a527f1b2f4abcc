/*
 * Gives tests a throwaway INI settings store and delivers made-up key presses straight to a
 * receiver.
 */
#include "tests/ui/SettingsFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace vellumora::test {

// Members are built in declaration order: the directory must exist before the file path in it is
// formed.
TemporarySettings::TemporarySettings()
    : file(directory.filePath(QStringLiteral("vellumora.conf")), QSettings::IniFormat)
    , settings(file)
{
}

bool sendKeyPress(QObject& receiver, int key, Qt::KeyboardModifiers modifiers,
                  unsigned int evdevCode, const QString& text)
{
    constexpr unsigned int xKeyCodeOffset = 8;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, evdevCode + xKeyCodeOffset, 0, 0, text);
    QCoreApplication::sendEvent(&receiver, &press);
    return press.isAccepted();
}

} // namespace vellumora::test
