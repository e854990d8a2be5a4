#include "platform/desktop/DesktopDialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace kelvra {

namespace {

QString startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

void DesktopDialogs::askWhereToSave(const std::string& suggestedName, const std::string& message,
                                    std::function<void(std::optional<Path>)> completion) {
    // The title is the one place for a message that every desktop's own panel has.
    auto* const panel = new QFileDialog(nullptr, QString::fromStdString(message), startingFolder());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setMimeTypeFilters({"text/plain"});
    panel->setDefaultSuffix("txt");
    panel->selectFile(QString::fromStdString(suggestedName));
    QObject::connect(panel, &QDialog::finished, &owner_, [panel, completion = std::move(completion)](int result) {
        const QStringList files = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        completion(files.isEmpty() ? std::nullopt : std::optional<Path>(files.front().toStdString()));
    });
    present(panel);
}

void DesktopDialogs::showError(const std::string& message) {
    auto* const alert = new QMessageBox(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                                        QString::fromStdString(message), QMessageBox::Ok);
    alert->setTextFormat(Qt::PlainText);
    present(alert);
}

void DesktopDialogs::present(QDialog* dialog) {
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    QObject::connect(&owner_, &QObject::destroyed, dialog, [dialog] { delete dialog; });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace kelvra
