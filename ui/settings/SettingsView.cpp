/*
 * Builds the settings page and ties its controls to the application's settings and the word
 * history. The constructor fills and connects the widgets section by section, then stacks the
 * sections in one column. The check boxes and the settings update each other in both directions.
 * What the history section shows is decided in updateHistoryStatus, which runs at construction,
 * when the history's availability changes and when a notice arrives.
 */
#include "ui/settings/SettingsView.h"

#include "history/WordHistory.h"
#include "settings/AppSettings.h"
#include "ui/settings/AboutView.h"
#include "ui/settings/HotKeyRecorderView.h"
#include "ui/settings/HotKeyStatusView.h"
#include "ui/settings/SettingsStyle.h"
#include "ui/settings/ToggleCommandView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellumora::settings {

namespace {

constexpr int padding = 24;
constexpr int sectionSpacing = 20;
constexpr int shortcutSpacing = 10;

// A hairline across the content, in the text colour at low opacity so that it suits a light
// and a dark window alike.
class Divider final : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Read at each paint rather than stored, so that a change of palette shows at the next
        // repaint.
        QColor color = palette().color(QPalette::WindowText);
        color.setAlphaF(0.15F);
        QPainter(this).fillRect(rect(), color);
    }
};

} // namespace

SettingsView::SettingsView(AppSettings& settings, const HotKeyStatusModel& status,
                           const ApplicationInfo& info, WordHistory* history, QWidget* parent)
    : QWidget(parent)
    , m_recorder(new HotKeyRecorderView(settings))
    , m_status(new HotKeyStatusView(status))
    , m_command(new ToggleCommandView(status))
    , m_resetButton(new QPushButton(tr("Reset to Default (Option-Space)")))
    , m_selectionCheckBox(new QCheckBox(tr("Look up selected text when the panel opens")))
    , m_about(new AboutView(info))
    , m_history(history)
    , m_historyCheckBox(new QCheckBox(tr("Keep a history of lookups")))
    , m_clearHistoryButton(new QPushButton(tr("Clear History")))
    , m_historyStatus(new QLabel)
{
    auto* const heading = new QLabel(tr("Lookup shortcut"));
    heading->setFont(style::titleFont());

    auto* const explanation =
        new QLabel(tr("Press this keyboard combination in any application to summon the lookup "
                      "panel. Click the field to change it; click again or press Escape to "
                      "cancel."));
    explanation->setFont(style::captionFont());
    explanation->setWordWrap(true);
    style::makeSecondary(*explanation);

    // Keeps a dialog from taking this as its default button, which Return would press from
    // elsewhere in the dialog.
    m_resetButton->setAutoDefault(false);
    // The size is fixed from the title as it is now: a hint of 180 by 24 becomes 200 by 32. A
    // title changed later would need this line again.
    m_resetButton->setFixedSize(m_resetButton->sizeHint() + style::buttonPadding);
    // The recorder's own state is left alone: a recording in progress goes on.
    connect(m_resetButton, &QPushButton::clicked, this,
            [&settings] { settings.setHotKeyBinding(HotKeyBinding::defaultBinding); });

    // Set before the connection below, so that showing the stored value does not write it back to
    // the settings.
    m_selectionCheckBox->setChecked(settings.looksUpSelection());
    connect(m_selectionCheckBox, &QCheckBox::toggled, &settings, &AppSettings::setLooksUpSelection);
    // Follows a change made elsewhere; an equal state changes nothing, so no loop arises.
    connect(&settings, &AppSettings::looksUpSelectionChanged, m_selectionCheckBox,
            &QCheckBox::setChecked);

    auto* const shortcut = new QVBoxLayout;
    shortcut->setContentsMargins(0, 0, 0, 0);
    shortcut->setSpacing(shortcutSpacing);
    shortcut->addWidget(heading);
    shortcut->addWidget(explanation);
    shortcut->addWidget(m_recorder, 0, Qt::AlignLeading);
    shortcut->addWidget(m_status);
    shortcut->addWidget(m_command);
    shortcut->addWidget(m_resetButton, 0, Qt::AlignLeading);

    m_historyCheckBox->setChecked(settings.keepsHistory());
    m_historyCheckBox->setToolTip(
        tr("The words you copy or keep in view are listed in the word list, on this computer "
           "only."));
    connect(m_historyCheckBox, &QCheckBox::toggled, &settings, &AppSettings::setKeepsHistory);
    connect(&settings, &AppSettings::keepsHistoryChanged, m_historyCheckBox,
            &QCheckBox::setChecked);
    m_clearHistoryButton->setAutoDefault(false);
    m_clearHistoryButton->setFixedSize(m_clearHistoryButton->sizeHint() + style::buttonPadding);
    // Starred words stay: the word list is the user's own, the lookups only a record.
    connect(m_clearHistoryButton, &QPushButton::clicked, this, [this] {
        // The button is hidden without a history, but clearHistoryButton() still hands it out and
        // its click can be triggered from code.
        if (m_history != nullptr) {
            m_history->clearHistory();
        }
    });
    m_historyStatus->setFont(style::captionFont());
    m_historyStatus->setWordWrap(true);
    // Lets the user select the reason or the notice and copy it.
    m_historyStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* const historyRow = new QHBoxLayout;
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(shortcutSpacing);
    historyRow->addWidget(m_historyCheckBox);
    historyRow->addStretch(1);
    historyRow->addWidget(m_clearHistoryButton);
    auto* const historySection = new QVBoxLayout;
    historySection->setContentsMargins(0, 0, 0, 0);
    historySection->setSpacing(4);
    historySection->addLayout(historyRow);
    historySection->addWidget(m_historyStatus);
    // Availability can change while the page is open, so the section follows the signal instead of
    // being settled once.
    if (m_history != nullptr) {
        connect(m_history, &WordHistory::availabilityChanged, this,
                &SettingsView::updateHistoryStatus);
    } else {
        // An explicit hide lasts when the parent is shown later; the two widgets stay in the
        // layout but take no room.
        m_historyCheckBox->hide();
        m_clearHistoryButton->hide();
    }
    // Needed without a history too, since it hides the label while there is nothing to say.
    updateHistoryStatus();

    // The widgets were created without a parent. Adding their layouts to the one installed on this
    // view makes them its children, and so it deletes them.
    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(sectionSpacing);
    column->addLayout(shortcut);
    column->addWidget(m_selectionCheckBox);
    column->addLayout(historySection);
    column->addWidget(new Divider);
    column->addWidget(m_about);
    // Takes up any spare height, so that the sections stay together at the top of a taller window.
    column->addStretch(1);

    setMinimumSize(minimumContentSize);
}

// A new notice replaces the last one, and an empty one removes it. It is kept in a member because
// updateHistoryStatus rebuilds the whole text each time, and a change of availability would
// otherwise drop it.
void SettingsView::showHistoryNotice(const QString& notice)
{
    m_historyNotice = notice;
    updateHistoryStatus();
}

void SettingsView::updateHistoryStatus()
{
    const std::optional<QString> reason =
        m_history != nullptr ? m_history->unavailableReason() : std::nullopt;
    // Lookups go on as ever; only what would be kept of them is not.
    m_historyCheckBox->setEnabled(!reason);
    // Both controls are enabled again once the reason is gone, since this runs at each change.
    m_clearHistoryButton->setEnabled(!reason);
    // The reason comes first and the notice on a line of its own, so both can show at once; with
    // neither, the label is hidden.
    QStringList lines;
    if (reason) {
        lines.append(tr("History unavailable: %1").arg(*reason));
    }
    if (!m_historyNotice.isEmpty()) {
        lines.append(m_historyNotice);
    }
    m_historyStatus->setText(lines.join(QLatin1Char('\n')));
    m_historyStatus->setVisible(!lines.isEmpty());
    QPalette colours = m_historyStatus->palette();
    // The colours come from the view's palette, not the label's, which may still hold the red of
    // an earlier call. That is how the normal colour returns once the history is available again.
    // A notice alone is not shown in red, but beside a reason it shares the label's red.
    colours.setColor(QPalette::WindowText,
                     reason ? style::errorColor(palette()) : palette().color(QPalette::WindowText));
    m_historyStatus->setPalette(colours);
}

} // namespace vellumora::settings
