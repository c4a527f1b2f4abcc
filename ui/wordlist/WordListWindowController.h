#pragma once

#include "ui/wordlist/WordListView.h"

#include <QSize>
#include <memory>

namespace vellumora {
class WordHistory;
}

namespace vellumora::settings {
class SettingsWindow;
}

namespace vellumora::wordlist {

// Owns the word list window, made on the first `show` and kept as the settings window is: an
// ordinary window that Escape and Ctrl+W close (hide). Main thread only.
class WordListWindowController final {
public:
    static constexpr QSize initialSize{780, 520};

    // `history` must outlive the controller. Without a chooser a file dialog asks where to
    // export.
    explicit WordListWindowController(WordHistory& history,
                                      ExportDestinationChooser chooser = nullptr);
    WordListWindowController(const WordListWindowController&) = delete;
    WordListWindowController& operator=(const WordListWindowController&) = delete;
    ~WordListWindowController();

    // Shows the window, creating it centred on the screen under the pointer the first time, with
    // the words read afresh, and brings it to the front with the keyboard in the filter field.
    void show();

    // Null until the first `show`.
    [[nodiscard]] QWidget* window() const;
    [[nodiscard]] WordListView* view() const noexcept { return m_view; }

private:
    WordHistory& m_history;
    const ExportDestinationChooser m_chooser;
    std::unique_ptr<settings::SettingsWindow> m_window;
    // The window's content, which the window owns; null until the first `show`.
    WordListView* m_view = nullptr;
};

} // namespace vellumora::wordlist
