#include "platform/desktop/updates/UpdateDialog.h"

#include "support/Numbers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

namespace kelvra {

namespace {

constexpr int textWidth = 360;
constexpr int progressSteps = 1000;

QLabel* plainLabel() {
    auto* const label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(textWidth);
    return label;
}

} // namespace

struct UpdateDialog::Content {
    QString headline;
    QString detail;
    std::optional<double> progress;
    QString dismissTitle;
    bool offersInstall = false;
};

UpdateDialog::UpdateDialog()
    : headline_(plainLabel()), detail_(plainLabel()), progress_(new QProgressBar), dismiss_(new QPushButton),
      install_(new QPushButton(tr("Install Update"))) {
    setWindowTitle(tr("Software Update"));
    QFont headlineFont = headline_->font();
    headlineFont.setWeight(QFont::DemiBold);
    headline_->setFont(headlineFont);
    progress_->setRange(0, progressSteps);
    progress_->setTextVisible(false);

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dismiss_);
    buttons->addWidget(install_);

    auto* const column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(headline_);
    column->addWidget(detail_);
    column->addWidget(progress_);
    column->addSpacing(8);
    column->addLayout(buttons);

    connect(dismiss_, &QPushButton::clicked, this, &QDialog::reject);
    connect(install_, &QPushButton::clicked, this, &UpdateDialog::installRequested);
}

void UpdateDialog::showChecking() {
    present({.headline = tr("Checking for updates…"), .progress = 0, .dismissTitle = tr("Cancel")});
}

void UpdateDialog::showOffer(const QString& offeredVersion, const QString& installedVersion) {
    present({.headline = tr("Kelvra %1 is available").arg(offeredVersion),
             .detail = tr("You have version %1.").arg(installedVersion),
             .dismissTitle = tr("Not Now"),
             .offersInstall = true});
}

void UpdateDialog::showDownloading(double fraction) {
    present({.headline = tr("Downloading the update…"), .progress = fraction, .dismissTitle = tr("Cancel")});
}

void UpdateDialog::showInstalling() {
    present({.headline = tr("Installing the update…"), .progress = 1});
}

void UpdateDialog::showUpToDate(const QString& version) {
    present({.headline = tr("Kelvra is up to date"),
             .detail = tr("Version %1 is the newest.").arg(version),
             .dismissTitle = tr("OK")});
}

void UpdateDialog::showInstalled(const QString& version) {
    present({.headline = tr("Kelvra %1 is installed").arg(version),
             .detail = tr("Quit Kelvra and open it again to use the new version."),
             .dismissTitle = tr("OK")});
}

void UpdateDialog::showFailure(const QString& reason) {
    present({.headline = tr("Kelvra couldn't be updated"), .detail = reason, .dismissTitle = tr("OK")});
}

void UpdateDialog::present(const Content& content) {
    headline_->setText(content.headline);
    detail_->setText(content.detail);
    detail_->setVisible(!content.detail.isEmpty());
    progress_->setValue(roundedToInt(content.progress.value_or(0) * progressSteps));
    progress_->setVisible(content.progress.has_value());
    dismiss_->setText(content.dismissTitle);
    dismiss_->setVisible(!content.dismissTitle.isEmpty());
    install_->setVisible(content.offersInstall);
    (content.offersInstall ? install_ : dismiss_)->setDefault(true);
    show();
}

} // namespace kelvra
