#pragma once

#include <QWidget>

class QLabel;

namespace vellumora::settings {

struct ApplicationInfo;

// The About section: the application's name, version and licence, and the credits of the
// dictionary data
// and of the word frequencies as the application information file gives them, each with links
// to the data's licence and its provider, opened with the desktop's handler for web addresses. What
// the file lacks is left out; a missing version reads "Unknown".
class AboutView final : public QWidget {
    Q_OBJECT

public:
    explicit AboutView(const ApplicationInfo& info, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& versionLabel() const noexcept { return *m_version; }
    [[nodiscard]] QLabel& programLicenseLabel() const noexcept { return *m_programLicense; }
    [[nodiscard]] QLabel& programLicenseLink() const noexcept { return *m_programLicenseLink; }
    [[nodiscard]] QLabel& creditLabel() const noexcept { return *m_credit; }
    [[nodiscard]] QLabel& licenseLink() const noexcept { return *m_licenseLink; }
    [[nodiscard]] QLabel& providerLink() const noexcept { return *m_providerLink; }
    [[nodiscard]] QLabel& frequencyCreditLabel() const noexcept { return *m_frequencyCredit; }
    [[nodiscard]] QLabel& frequencyLicenseLink() const noexcept { return *m_frequencyLicenseLink; }
    [[nodiscard]] QLabel& frequencyProviderLink() const noexcept
    {
        return *m_frequencyProviderLink;
    }

private:
    QLabel* const m_version;
    QLabel* const m_programLicense;
    QLabel* const m_programLicenseLink;
    QLabel* const m_credit;
    QLabel* const m_licenseLink;
    QLabel* const m_providerLink;
    QLabel* const m_frequencyCredit;
    QLabel* const m_frequencyLicenseLink;
    QLabel* const m_frequencyProviderLink;
};

// The licence link's text: "View the <name> license", or "View the <name>" when the name says
// "License" itself ("View the GNU General Public License, version 2 or later").
[[nodiscard]] QString licenseLinkText(const QString& licenseName);

} // namespace vellumora::settings
