/*
 * Hands URLs, folders and files to the desktop's own programs. Revealing a file asks the file
 * manager over D-Bus and falls back to opening a folder; that and the other requests end in
 * launch, which starts a detached process and logs a failure to start.
 */
#include "platform/desktop/DesktopWorkspace.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace kelvra {

namespace {

// In order of preference: with both ksysguard and qps installed, ksysguard is started.
constexpr std::array systemMonitors{"gnome-system-monitor",
                                    "plasma-systemmonitor",
                                    "ksysguard",
                                    "xfce4-taskmanager",
                                    "mate-system-monitor",
                                    "lxtask",
                                    "qps"};

QString fileURL(const Path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(path))).toString(QUrl::FullyEncoded);
}

} // namespace

DesktopWorkspace::DesktopWorkspace(const QDBusConnection& sessionBus, Logger logger)
    : logger_(std::move(logger)), fileManager_(sessionBus, {.service = "org.freedesktop.FileManager1",
                                                            .path = "/org/freedesktop/FileManager1",
                                                            .interface = "org.freedesktop.FileManager1"}) {}

void DesktopWorkspace::openURL(const std::string& url) {
    launch("xdg-open", {QString::fromStdString(url)});
}

void DesktopWorkspace::openFolder(const Path& folder) {
    launch("xdg-open", {fileURL(folder)});
}

void DesktopWorkspace::reveal(const Path& file) {
    const QString noStartupID = "";
    // The path is captured by value, as the reply comes after the caller's reference may have
    // ended.
    fileManager_.call("ShowItems", {QStringList{fileURL(file)}, noStartupID}, [this, file](const QDBusMessage& reply) {
        if (!succeeded(reply))
            openFolder(file.parent_path());
    });
}

// Does nothing, and logs nothing, if none of them is installed.
void DesktopWorkspace::openSystemMonitor() {
    for (const char* const name : systemMonitors)
        if (const QString program = QStandardPaths::findExecutable(name); !program.isEmpty())
            return launch(program, {});
}

// Success means only that the program started; its exit status is not seen.
void DesktopWorkspace::launch(const QString& program, const QStringList& arguments) const {
    if (!QProcess::startDetached(program, arguments))
        logger_.error("Could not start " + program.toStdString());
}

} // namespace kelvra
