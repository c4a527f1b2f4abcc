#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vellumora::test {

// The command-line tools through which the desktop tests act and look, the way a user or
// another program would: xdotool for keys and windows, xclip for the clipboard, xwininfo for a
// window's state. Each runs on the display in DISPLAY.
namespace desktop {

// The tools that are missing, by name; empty when all are installed.
[[nodiscard]] QStringList missingTools();

// Runs xdotool with `arguments`; true once it has exited successfully.
[[nodiscard]] bool xdotool(const QStringList& arguments);

// The text on the CLIPBOARD selection; nothing while no client offers text there.
[[nodiscard]] std::optional<QString> clipboardText();

// Makes xclip, another client, the owner of the PRIMARY selection with `text`, as when the
// user selects it in another application; true once it owns it. xclip serves it in the
// background until another client takes the selection or the server ends.
[[nodiscard]] bool setPrimarySelection(const QString& text);

// The top-level window of process `pid` whose whole title is `title` (compared without regard
// to case, as xdotool does), as an X window id.
[[nodiscard]] std::optional<QString> windowOf(qint64 pid, const QString& title);

// The lookup panel's title, by which it is found.
inline const QString panelTitle = QStringLiteral("Vellumora");

struct WindowState {
    bool isViewable = false;
    int height = 0;
};
// What xwininfo reports of window `windowId`; nothing when the window is gone.
[[nodiscard]] std::optional<WindowState> windowState(const QString& windowId);

// Whether process `pid` shows its window titled `title`.
[[nodiscard]] bool windowIsViewable(qint64 pid, const QString& title);
// Whether process `pid` shows its lookup panel.
[[nodiscard]] bool panelIsViewable(qint64 pid);

// The window with the keyboard focus, as an X window id.
[[nodiscard]] std::optional<QString> focusedWindow();

} // namespace desktop

} // namespace vellumora::test
