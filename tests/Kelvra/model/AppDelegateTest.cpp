/*
 * Checks how quitting, reopening and a clicked notification reach the model, the fans and the
 * windows, using a fake application whose events the tests raise themselves.
 */
#include "tests/harness/app/TestApp.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(AppDelegate, QuittingReturnsTheFansBeforeItReturnsAndEndsTheLoop) {
    TestApp app;
    app.mac.set("helper=enabled");
    app.model().setMode(CoolingMode::max);
    app.launch();
    ASSERT_TRUE(app.mac.status().fans[0].isManual);

    app.application.terminate();
    // The clock has not moved since terminate(), so the fans must be returned within that call.
    EXPECT_FALSE(app.mac.status().fans[0].isManual);
    const Date lastTick = app.model().liveSnapshot().date;
    // Sleeping and waking must not revive the loop either; an unchanged snapshot date shows that
    // no tick followed.
    app.mac.set("asleep=yes");
    app.mac.set("asleep=no");
    app.advance(10s);
    EXPECT_EQ(app.model().liveSnapshot().date, lastTick);
}

TEST(AppDelegate, QuittingWhileTheHelperIsBeingCheckedStartsNoLoop) {
    TestApp app;
    app.mac.set("helper=enabled");
    // The helper never answers, which holds the launch at its check when the quit arrives.
    app.helper.hang();
    app.launch();
    app.application.terminate();
    app.advance(10s);
    EXPECT_FALSE(app.model().hasStarted());
}

TEST(AppDelegate, ReopeningWithoutAWindowOrClickingANotificationBringsTheMainWindowBack) {
    TestApp app;
    int openings = 0;
    app.model().windows().setOpenMainWindowAction([&] { ++openings; });
    app.preferences().setShowsDockIcon(false);
    app.launch();
    EXPECT_EQ(app.application.policy, ActivationPolicy::accessory);

    // A visible panel does not count as a window, so reopening opens the main one. The settings
    // window below does count, and the app is merely activated.
    app.application.windowList = {{.kind = WindowInfo::Kind::panel, .isVisible = true}};
    app.application.reopened.notify();
    EXPECT_EQ(openings, 1);

    app.application.windowList = {{.identifier = "settings", .isVisible = true}};
    app.application.activations = 0;
    app.application.reopened.notify();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(app.application.activations, 1);
    app.notifications.clicked.notify();
    EXPECT_EQ(openings, 2);
}

} // namespace
} // namespace kelvra
