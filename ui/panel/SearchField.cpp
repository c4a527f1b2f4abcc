/*
 * Keeps a line edit and the lookup model's query in step and sorts the key presses that reach the
 * field. User edits go to the model, and the model's signals come back through takeQuery. A key
 * press is tried first as Escape, then as one of the keys in commandFor, then as a shortcut in
 * performKeyEquivalent, and what is left goes to QLineEdit as ordinary editing.
 */
#include "ui/panel/SearchField.h"

#include "lookup/LookupViewModel.h"
#include "ui/panel/PanelStyle.h"

#include <QKeyEvent>

namespace vellumora::panel {

namespace {

// Events also carry flags such as the keypad's, so modifiers are masked with this set before they
// are compared.
constexpr Qt::KeyboardModifiers commandModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

SearchField::SearchField(LookupViewModel& model, QWidget* parent)
    : QLineEdit(parent)
    , m_model(model)
{
    setPlaceholderText(tr("Look up a word…"));
    setFrame(false);
    setFont(style::font(20));
    QPalette transparentBase = palette();
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
    setText(m_model.query());

    // Qt emits textEdited for the user's edits but not for setText, so takeQuery's writes do not
    // loop back into the model.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setQuery(text); });
    connect(&m_model, &LookupViewModel::queryChanged, this, &SearchField::takeQuery);
    // A query that came whole is selected, so that the first key typed replaces it.
    connect(&m_model, &LookupViewModel::queryReplaced, this, [this] {
        // Text first, selection second: setText drops the selection, so the opposite order would
        // leave nothing selected.
        takeQuery();
        selectAll();
    });
}

void SearchField::takeQuery()
{
    // The edit that just wrote the query finds it equal and leaves the cursor alone.
    if (text() != m_model.query()) {
        setText(m_model.query());
    }
}

bool SearchField::performKeyEquivalent(const QKeyEvent& event)
{
    // Control must be the sole modifier of the four: Ctrl+Shift+A leaves Control and Shift after
    // the mask and is turned down.
    if ((event.modifiers() & commandModifiers) != Qt::ControlModifier) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_A:
        setFocus(Qt::ShortcutFocusReason);
        selectAll();
        return true;
    case Qt::Key_Comma:
        if (onOpenSettings) {
            onOpenSettings();
        }
        return true;
    case Qt::Key_S:
    case Qt::Key_L: {
        const std::function<void()>& command =
            event.key() == Qt::Key_S ? onToggleStar : onOpenWordList;
        // An unset command leaves the press unconsumed, so keyPressEvent hands it on to QLineEdit.
        if (!command) {
            return false;
        }
        command();
        return true;
    }
    default: return false;
    }
}

const std::function<void()>* SearchField::commandFor(const QKeyEvent& event) const
{
    // Shift with an arrow extends the selection, as in any field; Shift+Return still confirms.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & commandModifiers;
    switch (event.key()) {
    case Qt::Key_Up: return modifiers == Qt::NoModifier ? &onMoveUp : nullptr;
    case Qt::Key_Down: return modifiers == Qt::NoModifier ? &onMoveDown : nullptr;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Adding Shift to both cases makes one test for two: no modifier and Shift alone both give
        // Shift, while Ctrl+Return gives Control and Shift and fails.
        return (modifiers | Qt::ShiftModifier) == Qt::ShiftModifier ? &onConfirm : nullptr;
    default: return nullptr;
    }
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event is passed by Qt to the parent widget.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // The pointer says that the key is claimed, the function behind it whether a callback is set;
    // a claimed key is accepted in both cases.
    if (const std::function<void()>* const command = commandFor(*event)) {
        if (*command) {
            (*command)();
        }
        event->accept();
        return;
    }
    if (performKeyEquivalent(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

} // namespace vellumora::panel
