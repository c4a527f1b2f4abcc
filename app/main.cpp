#include "app/AppDelegate.h"
#include "app/TerminationSignals.h"
#include "hotkey/PlatformKeyNames.h"
#include "platform/x11/X11DisplayProbe.h"
#include "platform/x11/X11HotKeyPlatform.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The toolkit would abort with a message about platform plugins; say what is missing.
    if (!vellumora::x11::displayIsReachable()) {
        std::fputs("Vellumora needs a graphical desktop session, but no X display could be "
                   "opened (DISPLAY is unset or its server is not reachable).\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    // An accessory application: no main window, and hiding the panel must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    vellumora::PlatformKeyNameTranslator keyNames;
    QApplication::installTranslator(&keyNames);

    const vellumora::TerminationSignals terminationSignals;
    vellumora::X11HotKeyPlatform hotKeyPlatform;
    vellumora::AppDelegate delegate(hotKeyPlatform);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &vellumora::AppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    QApplication::exec();
    return 0;
}
