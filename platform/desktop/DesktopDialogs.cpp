/*
 * Shows a save panel and an error alert without blocking the caller. Both are built on the heap
 * and handed to present, which shows them and ties their lifetime to their own finish and to
 * owner_. The path chosen comes back later through the completion, on the finished signal.
 */
#include "platform/desktop/DesktopDialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QStandardPaths>

namespace kelvra {

namespace {

QString startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

/// A desktop's own panel has no place for a message but its title. Qt's gets it above the files, and room for them.
void introduce(QFileDialog& panel, const QString& message) {
    // Qt's own panel has a splitter between its sidebar and its files; finding none means the
    // desktop draws the panel, so the title has to carry the message.
    auto* const splitter = panel.findChild<QSplitter*>();
    if (!splitter) {
        panel.setWindowTitle(message);
        return;
    }
    auto* const label = new QLabel(message);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(panel.layout()->contentsMargins());
    panel.layout()->setMenuBar(label);
    // The label has taken over the layout's margins, so the layout gives up its top one, or the
    // gap would double. With 9 on each side, the layout keeps 9, 0, 9 and 9.
    panel.layout()->setContentsMargins(label->contentsMargins() - QMargins(0, label->contentsMargins().top(), 0, 0));
    panel.setViewMode(QFileDialog::List);
    panel.setSizeGripEnabled(false);
    panel.resize(720, 480);
    splitter->setSizes({160, 520});
}

} // namespace

void DesktopDialogs::askWhereToSave(const std::string& suggestedName, const std::string& message,
                                    std::function<void(std::optional<Path>)> completion) {
    auto* const panel = new QFileDialog(nullptr, {}, startingFolder());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QFileDialog::tr("Plain text (*.txt)"));
    // A name typed without a suffix gets this one: "report" is saved as "report.txt".
    panel->setDefaultSuffix("txt");
    panel->selectFile(QString::fromStdString(suggestedName));
    introduce(*panel, QString::fromStdString(message));
    // Runs for a cancelled panel too, and then completes with no path.
    QObject::connect(panel, &QDialog::finished, &owner_, [panel, completion = std::move(completion)](int result) {
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        completion(files.isEmpty() ? std::nullopt : std::optional<Path>(files.front().toStdString()));
    });
    present(panel);
}

void DesktopDialogs::showError(const std::string& message) {
    auto* const alert = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                        QString::fromStdString(message), QMessageBox::Ok);
    // Left to itself, Qt guesses the format, and a message with tags in it would be shown as rich
    // text.
    alert->setTextFormat(Qt::PlainText);
    present(alert);
}

void DesktopDialogs::present(QDialog* dialog) {
    // Deferred, because the dialog is still emitting this signal when it is handled.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // The dialog is the context here, so the connection goes with it, and one that is already
    // deleted isn't deleted again.
    QObject::connect(&owner_, &QObject::destroyed, dialog, [dialog] { delete dialog; });
    // Has to come before show, as a change of modality has no effect on a visible window.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace kelvra
