#pragma once

#include "Kelvra/views/fans/FansView.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/PageLayout.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <gmock/gmock.h>

namespace kelvra {

/// The Fans page of a running app, in °C, on a simulated laptop whose CPU is held at 72°.
class FansPageTest : public testing::Test {
protected:
    FansPageTest() {
        app.mac.set("cpu=72");
        app.preferences().setUnit(TemperatureUnit::celsius);
    }

    void showPage() {
        visibility = app.model().keepVisible();
        page.emplace(app.model(), ShowDetailAction{[this](const DetailTarget& target) { details.push_back(target); }});
        showWindow(*page, defaultPageSize);
        app.settle();
    }

    void launch() {
        app.launch();
        showPage();
    }

    void launchWithHelper(CoolingMode mode) {
        app.mac.set("helper=enabled");
        app.model().setMode(mode);
        launch();
    }

    void press(const QString& name) {
        click(*page, name);
        app.settle();
    }

    void choose(const QString& popUp, const QString& item) {
        click(*page, popUp);
        chooseFromMenu(item);
        app.settle();
    }

    /// Brings the keyboard to the control and presses the key.
    void pressKeyOn(QWidget& control, Qt::Key key, int times = 1) {
        ASSERT_TRUE(control.hasFocus() || tabTo(control));
        for (int count = 0; count < times; ++count)
            pressKey(control, key);
        app.settle();
    }

    [[nodiscard]] bool has(const QString& name) { return shows(*page, name); }
    [[nodiscard]] const CoolingSettings& settings() { return app.preferences().cooling(); }

    /// The rpm that every fan has been told to run at, or none for fans that are left to the system.
    void expectFansAt(std::optional<double> rpm) {
        for (const SimulatedFan& fan : app.mac.status().fans) {
            EXPECT_EQ(fan.isManual, rpm.has_value());
            EXPECT_NEAR(fan.targetRPM, rpm.value_or(fan.targetRPM), 0.5);
        }
    }

    void expectCleanLayout(const QString& name) { expectCleanPage(*page, theme, "fans-" + name); }

    TestTheme theme;
    TestApp app;
    std::vector<DetailTarget> details;
    Subscription visibility;
    std::optional<FansView> page;
};

} // namespace kelvra
