#include "Kelvra/KelvraApp.h"

#include <QApplication>

namespace kelvra {

KelvraApp::KelvraApp(const Platform& platform, const QString& title) : model_(platform) {
    QApplication::setApplicationDisplayName(title);
    delegate_.applicationDidFinishLaunching();
}

int runApp(const Platform& platform, const QString& title) {
    KelvraApp app(platform, title);
    return QApplication::exec();
}

} // namespace kelvra
