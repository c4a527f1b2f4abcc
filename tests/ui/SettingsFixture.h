#pragma once

#include "settings/AppSettings.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <Qt>

class QObject;

namespace vellumora::test {

// A settings store of the test's own with nothing stored yet, in a file that the test can read
// back the way the application writes it.
struct TemporarySettings {
    TemporarySettings();

    QTemporaryDir directory;
    QSettings file;
    AppSettings settings;
};

// Sends a key press as the X platform delivers it: the toolkit's key and modifiers, the text it
// types, and the X key code (the kernel's evdev code plus 8) as the native scan code. Returns
// whether something took the press: false when it went by every widget on its way.
bool sendKeyPress(QObject& receiver, int key, Qt::KeyboardModifiers modifiers,
                  unsigned int evdevCode, const QString& text = {});

} // namespace vellumora::test
