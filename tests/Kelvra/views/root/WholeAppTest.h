/*
 * Runs the complete app on a simulated platform and gives tests the means to launch it, tick it,
 * press shortcuts and find its windows. Windows are looked up by title on every call, so a
 * reference must not be kept across a relaunch or a close. launch() has to come before model() or
 * menuBarExtra(), which read an optional that is empty until then.
 */
#pragma once

#include "Kelvra/KelvraApp.h"
#include "platform/desktop/DesktopApplication.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/WindowDriver.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace kelvra {

/// The whole app with its real windows, on a test platform.
class WholeAppTest : public testing::Test {
protected:
    WholeAppTest() { world.replacements.application = &application; }

    /// Quits first if it is running.
    void launch() {
        // The old app must be gone before world.platform() is evaluated for the new one; emplace()
        // alone would destroy it only afterwards.
        app_.reset();
        app_.emplace(world.platform(), "Kelvra");
        // Fixes the unit, so that expected texts such as "70°" do not depend on a default.
        model().preferences().setUnit(TemperatureUnit::celsius);
        world.settle();
        showWindow(window());
    }

    void tick() {
        // Ends the model's wait, so the next reading comes without moving the clock.
        model().cancelPendingSleep();
        world.settle();
        flushEvents();
    }

    void pressShortcut(QWidget& target, Qt::Key key) {
        showWindow(target);
        // On macOS, Qt's control modifier stands for the Command key.
        pressKey(target, key, Qt::ControlModifier);
        flushEvents();
    }

    // Hidden top-level widgets count too, so an empty result means that the windows are destroyed
    // and not merely out of sight.
    [[nodiscard]] static QWidgetList windowsTitled(const QString& title) {
        QWidgetList windows = QApplication::topLevelWidgets();
        windows.removeIf([&](const QWidget* candidate) { return candidate->windowTitle() != title; });
        return windows;
    }

    /// These throw when the window is closed.
    [[nodiscard]] static QWidget& window() { return onlyWindow("Kelvra"); }
    [[nodiscard]] static QWidget& settingsWindow() { return onlyWindow("Settings"); }

    [[nodiscard]] AppModel& model() { return app_->model(); }
    [[nodiscard]] MenuBarExtra& menuBarExtra() { return app_->menuBarExtra(); }

    DesktopApplication application;
    TestApp world;

private:
    [[nodiscard]] static QWidget& onlyWindow(const QString& title) {
        const QWidgetList windows = windowsTitled(title);
        // Two windows with the same title are refused as well, which lets tests notice a
        // duplicate.
        if (windows.size() != 1)
            throw std::runtime_error("There is not exactly one window titled " + title.toStdString());
        return *windows.front();
    }

    // Declared last and so destroyed first, while the application and the world it uses still
    // exist.
    std::optional<KelvraApp> app_;
};

} // namespace kelvra
