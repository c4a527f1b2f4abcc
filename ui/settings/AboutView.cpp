/*
 * Builds a static column of labels and links from the application information. Small helpers turn
 * each credit into a text label, a licence link and a provider link, and the constructor stacks
 * them in groups. All the widgets are made once from the given info, and the view does not follow
 * later changes to it.
 */
#include "ui/settings/AboutView.h"

#include "ui/settings/ApplicationInfo.h"
#include "ui/settings/SettingsStyle.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace vellumora::settings {

namespace {

constexpr int sectionSpacing = 12;
constexpr int groupSpacing = 4;

// The label is returned without a parent; the layout it is added to hands it to the view.
QLabel* label(const QString& text, const QFont& font)
{
    auto* const result = new QLabel(text);
    result->setFont(font);
    return result;
}

// A link whose text is escaped, and which opens `url` itself rather than whatever the label's
// markup would say. Hidden when there is no address to open.
QLabel* link(const QString& text, const QUrl& url)
{
    auto* const result = new QLabel;
    result->setFont(style::calloutFont());
    result->setTextFormat(Qt::RichText);
    // Both parts are escaped because the label reads rich text: an ampersand in the address or an
    // angle bracket in the name would otherwise be taken as markup. The two-argument arg fills
    // both places in one pass, so a percent code in the address, such as %20, is not mistaken for
    // a placeholder.
    result->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    result->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    result->setToolTip(url.toDisplayString());
    result->setVisible(url.isValid() && !text.isEmpty());
    QObject::connect(result, &QLabel::linkActivated, result,
                     [url] { QDesktopServices::openUrl(url); });
    return result;
}

// The margins are cleared so that a nested group lines up with the column's edge; the spacing
// applies between the members of the group.
QVBoxLayout* group(int spacing)
{
    auto* const layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* creditTextOf(const ApplicationInfo::DictionaryCredit& credit)
{
    QLabel* const result = label(credit.text, style::calloutFont());
    style::makeSecondary(*result);
    result->setWordWrap(true);
    result->setVisible(!credit.text.isEmpty());
    return result;
}

QLabel* licenseLinkOf(const ApplicationInfo::DictionaryCredit& credit)
{
    QLabel* const result = link(licenseLinkText(credit.licenseName), credit.licenseUrl);
    // The link text has fixed words around the name and so is not empty even when the name is. The
    // check inside link cannot catch that case, which is why the name itself is tested here.
    if (credit.licenseName.isEmpty()) {
        result->hide();
    }
    return result;
}

QLabel* providerLinkOf(const ApplicationInfo::DictionaryCredit& credit)
{
    return link(
        AboutView::tr("Visit %1")
            .arg(credit.providerName.isEmpty() ? credit.providerUrl.host() : credit.providerName),
        credit.providerUrl);
}

} // namespace

QString licenseLinkText(const QString& licenseName)
{
    // Accepts both spellings in any case, as a whole word. "MIT" gives "View the MIT license",
    // "MIT License" gives "View the MIT License", and a name with just "Licensed" in it still gets
    // the word added. The expression is static, so it is built once.
    static const QRegularExpression licenseWord(QStringLiteral("\\blicen[cs]e\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (licenseName.contains(licenseWord)) {
        return AboutView::tr("View the %1").arg(licenseName);
    }
    return AboutView::tr("View the %1 license").arg(licenseName);
}

// The member pointers are const and are therefore filled in the initialiser list, before any
// layout exists. The widgets get their parent in the body, when the groups holding them join the
// column.
AboutView::AboutView(const ApplicationInfo& info, QWidget* parent)
    : QWidget(parent)
    , m_version(label(tr("Version ") + info.version.value_or(tr("Unknown")), style::captionFont()))
    , m_programLicense(creditTextOf(info.programLicense))
    , m_programLicenseLink(licenseLinkOf(info.programLicense))
    , m_credit(creditTextOf(info.dictionaryCredit))
    , m_licenseLink(licenseLinkOf(info.dictionaryCredit))
    , m_providerLink(providerLinkOf(info.dictionaryCredit))
    , m_frequencyCredit(creditTextOf(info.frequencyCredit))
    , m_frequencyLicenseLink(licenseLinkOf(info.frequencyCredit))
    , m_frequencyProviderLink(providerLinkOf(info.frequencyCredit))
{
    style::makeSecondary(*m_version);

    QVBoxLayout* const identity = group(groupSpacing);
    identity->addWidget(label(QStringLiteral("Vellumora"), style::headlineFont()));
    identity->addWidget(m_version);
    QVBoxLayout* const programLicense = group(groupSpacing);
    programLicense->addWidget(m_programLicense);
    // The alignment keeps a link at its own width instead of stretching it across the column.
    programLicense->addWidget(m_programLicenseLink, 0, Qt::AlignLeading);

    QVBoxLayout* const links = group(groupSpacing);
    links->addWidget(m_licenseLink, 0, Qt::AlignLeading);
    links->addWidget(m_providerLink, 0, Qt::AlignLeading);
    QVBoxLayout* const frequencyLinks = group(groupSpacing);
    frequencyLinks->addWidget(m_frequencyLicenseLink, 0, Qt::AlignLeading);
    frequencyLinks->addWidget(m_frequencyProviderLink, 0, Qt::AlignLeading);

    // This layout is installed on the view, so the nested groups and their widgets become the
    // view's and are deleted with it. A group whose widgets are all hidden counts as empty and
    // takes up neither height nor spacing.
    auto* const column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);
    column->addWidget(label(tr("About"), style::titleFont()));
    column->addLayout(identity);
    column->addLayout(programLicense);
    column->addWidget(m_credit);
    column->addLayout(links);
    column->addWidget(m_frequencyCredit);
    column->addLayout(frequencyLinks);
}

} // namespace vellumora::settings
