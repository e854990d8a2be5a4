/*
 * Shows the state of an update round in one window. Each show method describes its state as a
 * Content, and present() sets every changing widget from it, so nothing of the state before is
 * left over. The buttons decide nothing themselves: they reject the dialog or emit
 * installRequested(), and the owner acts on that.
 */
#include "platform/desktop/updates/UpdateDialog.h"

#include "support/Numbers.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

namespace kelvra {

namespace {

constexpr int textWidth = 340;
constexpr int iconSide = 52;
constexpr int progressSteps = 1000;

// Both working and committed show the progress bar, but only working can be cancelled. An offer
// has two buttons, finished just an OK.
enum class Stage { working, committed, offering, finished };

// Plain text, so that a version or an error that looks like markup is shown as it is. The fixed
// width makes long reasons wrap instead of widening the window.
QLabel* plainLabel() {
    auto* const label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(textWidth);
    return label;
}

} // namespace

// The stage defaults to finished, so a closing message needs only its texts.
struct UpdateDialog::Content {
    QString headline;
    QString detail;
    Stage stage = Stage::finished;
    /// Of the work under way, when that can be told.
    std::optional<double> fractionDone;
};

UpdateDialog::UpdateDialog()
    : headline_(plainLabel()), detail_(plainLabel()), progress_(new QProgressBar), dismiss_(new QPushButton),
      install_(new QPushButton(tr("Install Update"))) {
    setWindowTitle(tr("Software Update"));
    QFont headlineFont = headline_->font();
    headlineFont.setWeight(QFont::DemiBold);
    headline_->setFont(headlineFont);
    progress_->setTextVisible(false);

    auto* const icon = new QLabel;
    icon->setPixmap(windowIcon().pixmap(QSize(iconSide, iconSide), devicePixelRatio()));

    auto* const message = new QVBoxLayout;
    message->setSpacing(4);
    message->addStretch();
    message->addWidget(headline_);
    message->addWidget(detail_);
    message->addWidget(progress_);
    message->addStretch();

    auto* const buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    for (QPushButton* const button : {dismiss_, install_}) {
        // In a dialog, a push button otherwise becomes the default as soon as it has the focus,
        // which would override the choice made in present().
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* const grid = new QGridLayout(this);
    // Keeps the window at its size hint, so it shrinks and grows as the detail, the bar and the
    // install button come and go.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(14);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addLayout(message, 0, 1);
    grid->addLayout(buttons, 1, 1);

    connect(dismiss_, &QPushButton::clicked, this, &QDialog::reject);
    connect(install_, &QPushButton::clicked, this, &UpdateDialog::installRequested);
}

void UpdateDialog::showChecking() {
    present({.headline = tr("Checking for updates…"), .stage = Stage::working});
}

void UpdateDialog::showOffer(const QString& offeredVersion, const QString& installedVersion) {
    present({.headline = tr("Kelvra %1 is available").arg(offeredVersion),
             .detail = tr("You have version %1.").arg(installedVersion),
             .stage = Stage::offering});
}

void UpdateDialog::showDownloading(double fraction) {
    present({.headline = tr("Downloading the update…"), .stage = Stage::working, .fractionDone = fraction});
}

void UpdateDialog::showInstalling() {
    present({.headline = tr("Installing the update…"), .stage = Stage::committed});
}

void UpdateDialog::showUpToDate(const QString& version) {
    present({.headline = tr("Kelvra is up to date"), .detail = tr("Version %1 is the newest.").arg(version)});
}

void UpdateDialog::showInstalled(const QString& version) {
    present({.headline = tr("Kelvra %1 is installed").arg(version),
             .detail = tr("Quit Kelvra and open it again to use the new version.")});
}

void UpdateDialog::showFailure(const QString& reason) {
    present({.headline = tr("Kelvra couldn't be updated"), .detail = reason});
}

void UpdateDialog::present(const Content& content) {
    headline_->setText(content.headline);
    detail_->setText(content.detail);
    detail_->setVisible(!content.detail.isEmpty());
    const bool isBusy = content.stage == Stage::working || content.stage == Stage::committed;
    // A range of 0 to 0 makes Qt show a bar that moves without telling how far it is. With a known
    // fraction of 0.25 the bar stands at 250 of 1000.
    progress_->setRange(0, content.fractionDone ? progressSteps : 0);
    progress_->setValue(roundedToInt(content.fractionDone.value_or(0) * progressSteps));
    progress_->setVisible(isBusy);

    const bool isOffer = content.stage == Stage::offering;
    dismiss_->setText(isBusy ? tr("Cancel") : isOffer ? tr("Not Now") : tr("OK"));
    // Only the button is disabled. The window can still be closed in other ways, and the owner has
    // to ignore that rejection while it installs.
    dismiss_->setEnabled(content.stage != Stage::committed);
    install_->setVisible(isOffer);
    // While work is under way there is no default, so that a second Return does not cancel what the first one began.
    dismiss_->setDefault(content.stage == Stage::finished);
    install_->setDefault(isOffer);
    // Returns at once, as the dialog runs no event loop of its own.
    show();
}

} // namespace kelvra
