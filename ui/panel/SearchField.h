#pragma once

#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace vellumora {
class LookupViewModel;
}

namespace vellumora::panel {

// The panel's text field. Every edit writes the model's query, and a query written elsewhere
// (a reset) comes back into the field, never moving the cursor when the texts already agree; a
// query that replaced the text as a whole (the user's selection) is selected in the field.
// Up, Down and Return are always consumed and become the three callbacks, so they never move
// the cursor; Escape is left to the panel.
class SearchField final : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchField(LookupViewModel& model, QWidget* parent = nullptr);

    // The panel's shortcuts, handled wherever in the panel their press arrives: Ctrl+A selects
    // the whole text, focusing the field first; Ctrl+Comma calls `onOpenSettings`; Ctrl+S calls
    // `onToggleStar` and Ctrl+L `onOpenWordList`, each only where it is set. Only Control among
    // the modifiers counts (Caps Lock does not). Returns true when consumed.
    bool performKeyEquivalent(const QKeyEvent& event);

    std::function<void()> onMoveUp;
    std::function<void()> onMoveDown;
    std::function<void()> onConfirm;
    std::function<void()> onOpenSettings;
    std::function<void()> onToggleStar;
    std::function<void()> onOpenWordList;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The callback for a key that is always consumed, or none for any other key.
    [[nodiscard]] const std::function<void()>* commandFor(const QKeyEvent& event) const;
    void takeQuery();

    LookupViewModel& m_model;
};

} // namespace vellumora::panel
