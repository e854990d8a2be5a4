#include "Kelvra/KelvraApp.h"

#include "Kelvra/views/root/RootView.h"
#include "Kelvra/views/settings/SettingsView.h"

#include <QApplication>

namespace kelvra {

KelvraApp::KelvraApp(const Platform& platform, const QString& title)
    : theme_(platform.appearance), model_(platform), viewState_(platform.defaults),
      commands_(model_, viewState_, [this] { settingsWindow_.open(); }),
      mainWindow_([this] { return std::make_unique<RootView>(model_, viewState_, commands_); }),
      settingsWindow_([this] { return makeSettingsWindow(); }) {
    QApplication::setApplicationDisplayName(title);
    model_.windows().setOpenMainWindowAction([this] { mainWindow_.open(); });
    mainWindow_.open();
    menuBarExtra_ = std::make_unique<MenuBarExtra>(model_, [this] { settingsWindow_.open(); });
    delegate_.applicationDidFinishLaunching();
}

std::unique_ptr<QWidget> KelvraApp::makeSettingsWindow() {
    auto window = std::make_unique<SettingsView>(model_);
    commands_.addShortcuts(*window);
    return window;
}

int runApp(const Platform& platform, const QString& title) {
    KelvraApp app(platform, title);
    return QApplication::exec();
}

} // namespace kelvra
