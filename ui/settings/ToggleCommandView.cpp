/*
 * Lays out the command text beside a copy button and lets the hot key status decide whether the
 * row is visible at all. The constructor connects render to the model's statusChanged and then
 * calls it once itself, so that a status set before the view existed counts too.
 */
#include "ui/settings/ToggleCommandView.h"

#include "ui/settings/HotKeyStatusText.h"
#include "ui/settings/SettingsStyle.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vellumora::settings {

ToggleCommandView::ToggleCommandView(const HotKeyStatusModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_command(new QLabel(QString::fromLatin1(toggleCommand)))
    , m_copyButton(new QPushButton(tr("Copy")))
{
    m_command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copyButton->setAutoDefault(false);
    m_copyButton->setFixedSize(m_copyButton->sizeHint() + style::buttonPadding);
    connect(m_copyButton, &QPushButton::clicked, this,
            [] { QGuiApplication::clipboard()->setText(QString::fromLatin1(toggleCommand)); });

    auto* const row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_command);
    row->addWidget(m_copyButton);
    row->addStretch(1);

    connect(&m_model, &HotKeyStatusModel::statusChanged, this, &ToggleCommandView::render);
    render();
}

void ToggleCommandView::render()
{
    const std::optional<HotKeyStatus>& status = m_model.status();
    // With no status yet the row stays hidden, and the test for it must come before the refusal is
    // read. Any other refusal hides the row as well.
    setVisible(status && status->refusal == HotKeyStatus::Refusal::shortcutsUnavailable);
}

} // namespace vellumora::settings
