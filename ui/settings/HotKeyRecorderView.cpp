/*
 * Runs a small state machine of idle, recording and error around a button and a key press monitor.
 * A click starts the monitor, which passes key presses to handleKeyPress; that stores a binding,
 * cancels or reports an error, and stops the monitor when recording ends. State changes go through
 * setState, which calls render, and render derives the title and message from the state and the
 * stored binding. A change of the binding in the settings also triggers render, so the button
 * follows changes made elsewhere.
 */
#include "ui/settings/HotKeyRecorderView.h"

#include "settings/AppSettings.h"
#include "ui/settings/HotKeyRecordButton.h"
#include "ui/settings/KeyPressMonitor.h"
#include "ui/settings/RecordedKey.h"
#include "ui/settings/SettingsStyle.h"
#include "ui/settings/ShortcutText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace vellumora::settings {

namespace {

constexpr int spacing = 6;

} // namespace

HotKeyRecorderView::HotKeyRecorderView(AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_button(new HotKeyRecordButton)
    , m_message(new QLabel)
    , m_monitor(new KeyPressMonitor(
          [this](const QKeyEvent& event) { return handleKeyPress(event); }, this))
{
    // The button keeps the width of its title, centred in the recorder's width.
    auto* const buttonRow = new QWidget;
    buttonRow->setMinimumWidth(recorderWidth);
    auto* const rowLayout = new QHBoxLayout(buttonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides centre the button, which has a fixed size policy and keeps its
    // hinted width.
    rowLayout->addStretch(1);
    rowLayout->addWidget(m_button);
    rowLayout->addStretch(1);

    m_message->setFont(style::captionFont());
    m_message->setWordWrap(true);
    m_message->setFixedWidth(recorderWidth);
    m_message->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    colorMessage();

    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(buttonRow, 0, Qt::AlignLeading);
    column->addWidget(m_message, 0, Qt::AlignLeading);

    connect(m_button, &QPushButton::clicked, this, &HotKeyRecorderView::click);
    connect(&m_settings, &AppSettings::hotKeyBindingChanged, this, &HotKeyRecorderView::render);
    // Fills in the title and hides the message for the initial state, since no signal has been
    // sent yet.
    render();
}

HotKeyRecorderView::~HotKeyRecorderView() = default;

bool HotKeyRecorderView::isMonitoring() const
{
    return m_monitor->isActive();
}

void HotKeyRecorderView::click()
{
    // Recording is the one state in which a click cancels. From idle and from error alike it
    // starts a new recording, which also clears an error message.
    if (m_state.kind == RecorderState::Kind::recording) {
        m_monitor->stop();
        setState(RecorderState::idle());
        return;
    }
    setState(RecorderState::recording());
    m_monitor->start();
}

// The monitor's callback. The result tells whether the press is used up here; recording ends on
// every kind of key except a modifier pressed alone.
bool HotKeyRecorderView::handleKeyPress(const QKeyEvent& event)
{
    const RecordedKey key = recordedKey(event);
    switch (key.kind) {
    case RecordedKey::Kind::escape:
        // Cancelled here; the window's own handling of Escape follows.
        m_monitor->stop();
        setState(RecorderState::idle());
        return false;
    // Waits for the rest: in Ctrl+Alt+K the presses of Ctrl and Alt arrive first and must not end
    // the recording.
    case RecordedKey::Kind::modifierKey: return true;
    case RecordedKey::Kind::combination:
        if (key.binding.isValid()) {
            store(key.binding);
        } else {
            // The refused press is still consumed, so it does not act on the window as well. The
            // stored shortcut stays as it was.
            setState(RecorderState::error(
                tr("Add at least one modifier key (Command, Option, Control, or Shift).")));
            m_monitor->stop();
        }
        return true;
    case RecordedKey::Kind::unknownKey:
        setState(RecorderState::error(tr("This key cannot be part of a shortcut. Choose another "
                                         "key, together with at least one modifier key.")));
        m_monitor->stop();
        return true;
    }
    return true;
}

bool HotKeyRecorderView::recordGrabbedPress(const HotKeyBinding& binding)
{
    // Outside a recording the press is left to the caller, for which the false is the sign to
    // treat it as the ordinary shortcut.
    if (m_state.kind != RecorderState::Kind::recording) {
        return false;
    }
    store(binding);
    return true;
}

// Does not check validity itself; handleKeyPress does so before calling.
void HotKeyRecorderView::store(const HotKeyBinding& binding)
{
    // Stored before the state changes, because the idle title is read from the settings. If the
    // same shortcut is recorded again, the setState below still restores the title, with no need
    // for a change signal. Modifier bits outside the mask are dropped.
    m_settings.setHotKeyBinding({binding.keyCode, binding.modifiers & modifierMask});
    m_monitor->stop();
    setState(RecorderState::idle());
}

void HotKeyRecorderView::setState(RecorderState state)
{
    // An equal state needs no new render; a changed binding reaches render through the settings'
    // signal instead.
    if (state == m_state) {
        return;
    }
    m_state = std::move(state);
    render();
}

QString HotKeyRecorderView::title() const
{
    switch (m_state.kind) {
    case RecorderState::Kind::idle: return shortcutText(m_settings.hotKeyBinding());
    case RecorderState::Kind::recording: return tr("Type a shortcut…");
    case RecorderState::Kind::error: return tr("Invalid shortcut");
    }
    return {};
}

void HotKeyRecorderView::render()
{
    const QString text = title();
    if (m_button->text() != text) {
        m_button->setText(text);
    }
    m_button->setRecording(m_state.kind == RecorderState::Kind::recording);
    m_message->setText(m_state.message);
    // A hidden message takes no room in the column, so the recorder is taller only while an error
    // shows.
    m_message->setVisible(m_state.kind == RecorderState::Kind::error);
}

// Reads the view's palette but writes the label's, so the write does not send a palette change
// back to the view and start changeEvent again.
void HotKeyRecorderView::colorMessage()
{
    QPalette colors = m_message->palette();
    colors.setColor(QPalette::WindowText, style::errorColor(palette()));
    m_message->setPalette(colors);
}

void HotKeyRecorderView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        // The message's red is chosen for a light or a dark window.
        colorMessage();
    }
    QWidget::changeEvent(event);
}

void HotKeyRecorderView::hideEvent(QHideEvent* event)
{
    // The state stays as it was: shown again, the recorder still says what it said.
    m_monitor->stop();
    QWidget::hideEvent(event);
}

} // namespace vellumora::settings
