#include "Kelvra/KelvraApp.h"

#include "Kelvra/views/root/RootView.h"
#include "Kelvra/views/settings/SettingsView.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace kelvra {

namespace {

/// From the moment that the app is told to quit, with the fans' hand-back, and short of the two seconds that a quit
/// may take, so that what is left of it fits too.
constexpr std::chrono::milliseconds quitPatience{1500};

} // namespace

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
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Before the app's own, so that the hand-back counts.
    const Subscription quitting = platform.application.onWillTerminate(
        [&deadline] { deadline = std::chrono::steady_clock::now() + quitPatience; });
    KelvraApp app(platform, title);
    const int status = QApplication::exec();
    if (!deadline)
        deadline = std::chrono::steady_clock::now() + quitPatience;
    // The fans are back and everything is saved by now. A driver that does not answer would otherwise keep the app
    // running until it did, and what is left to do at exit is the kernel's: closing files and the helper's connection.
    if (!app.model().finishesReadingBy(*deadline)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace kelvra
