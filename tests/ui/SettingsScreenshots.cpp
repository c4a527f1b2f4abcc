// Renders the settings window's content, in light and dark appearance, on the real X platform
// of a private Xvfb server, into PNG files for the documentation. The About section shows the
// data credit of the dictionary this build made.

#include "hotkey/PlatformKeyNames.h"
#include "settings/AppSettings.h"
#include "shortcut/HotKeyStatus.h"
#include "tests/support/FakeWordHistory.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/ScreenshotPalettes.h"
#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/SettingsWindowController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

using namespace vellumora;
using namespace vellumora::settings;

namespace {

struct Appearance {
    // The file's name in the output folder.
    const char* fileName;
    QPalette palette;
};

ApplicationInfo buildInformation()
{
    QFile file(QStringLiteral(VELLUMORA_INFO_PATH));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ApplicationInfo::fromJson(file.readAll());
}

bool render(const Appearance& appearance, AppSettings& settings, const QDir& output)
{
    QApplication::setPalette(appearance.palette);
    HotKeyStatusModel status;
    status.setStatus({settings.hotKeyBinding(), {}, settings.hotKeyBinding()});
    test::FakeWordHistory history;
    SettingsWindow window(
        std::make_unique<SettingsView>(settings, status, buildInformation(), &history));
    window.setWindowTitle(QStringLiteral("Vellumora Settings"));
    window.resize(SettingsWindowController::initialSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    return window.grab().toImage().save(output.filePath(QLatin1String(appearance.fileName)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    // Started before the application, which connects to its display at construction.
    const test::XvfbServer server;
    const QString skipReason = test::prepareDesktopSession(server, {});
    if (!skipReason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(skipReason));
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    PlatformKeyNameTranslator keyNames;
    QApplication::installTranslator(&keyNames);

    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // A store of its own, holding the default shortcut.
    const QTemporaryDir directory;
    QSettings file(directory.filePath(QStringLiteral("vellumora.conf")), QSettings::IniFormat);
    AppSettings settings(file);
    const Appearance appearances[] = {
        {"settings-window.png", test::withStrongerSecondaryText(test::lightScreenshotPalette())},
        {"settings-window-dark.png",
         test::withStrongerSecondaryText(test::darkScreenshotPalette())}};
    for (const Appearance& appearance : appearances) {
        if (!render(appearance, settings, output)) {
            std::fprintf(stderr, "could not render %s\n", appearance.fileName);
            return 1;
        }
    }
    return 0;
}
