/*
 * Presents one state of an update round at a time; each show method replaces the last state and
 * opens the window if it is closed. The user's answers come back as signals, installRequested() or
 * the inherited rejected().
 */
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace kelvra {

/// The updater's small window. Closing it, however that happens, rejects it.
class UpdateDialog final : public QDialog {
    Q_OBJECT

public:
    UpdateDialog();

    void showChecking();
    void showOffer(const QString& offeredVersion, const QString& installedVersion);
    void showDownloading(double fraction);
    void showInstalling();
    void showUpToDate(const QString& version);
    void showInstalled(const QString& version);
    void showFailure(const QString& reason);

Q_SIGNALS:
    void installRequested();

private:
    struct Content;

    void present(const Content& content);

    QLabel* headline_;
    QLabel* detail_;
    QProgressBar* progress_;
    QPushButton* dismiss_;
    QPushButton* install_;
};

} // namespace kelvra
