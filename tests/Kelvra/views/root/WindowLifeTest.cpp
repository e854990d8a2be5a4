/*
 * Checks what windows cost and what becomes of them when they are minimized, closed and reopened.
 * The cost is measured by letting simulated time pass and looking at the model's display revision
 * and its list of top apps. The tests on closing rely on windows being destroyed, after which the
 * main one has to be built again with its old geometry.
 */
#include "tests/Kelvra/views/root/WholeAppTest.h"

namespace kelvra {
namespace {

class WindowLifeTest : public WholeAppTest {
protected:
    struct Work {
        bool raisesRevision;
        bool samplesActivity;
        bool operator==(const Work&) const = default;
    };

    // Pending events are flushed first, so that redraws caused by an earlier step are not charged
    // to the ticks. The list of apps is checked for content, not for change, so it has to be
    // emptied when sampling stops.
    Work workOfTicks() {
        flushEvents();
        flushEvents();
        const auto revision = model().displayRevision();
        world.advance(10s);
        return {.raisesRevision = model().displayRevision() != revision, .samplesActivity = !model().topApps().empty()};
    }
};

TEST_F(WindowLifeTest, OnlyAVisibleWindowCostsRedrawsAndOnlyTheOverviewCostsActivitySampling) {
    constexpr Work all{true, true};
    constexpr Work none{false, false};
    // Without a busy process the list of top apps could be empty even while sampling runs.
    world.keepBusy("/usr/bin/compiler", 80);
    launch();
    EXPECT_EQ(workOfTicks(), all);

    window().showMinimized();
    EXPECT_EQ(workOfTicks(), none);
    model().windows().showMainWindow();
    EXPECT_EQ(workOfTicks(), all);

    // Opens Settings, then closes the main window, so a visible window remains that must cost
    // nothing.
    pressShortcut(window(), Qt::Key_Comma);
    pressShortcut(window(), Qt::Key_W);
    EXPECT_EQ(workOfTicks(), none) << "with only Settings open";
    model().windows().showMainWindow();
    EXPECT_EQ(workOfTicks(), all);

    pressShortcut(window(), Qt::Key_3);
    // The Fans page is redrawn, but only the Overview samples activity.
    EXPECT_EQ(workOfTicks(), (Work{.raisesRevision = true, .samplesActivity = false}));
}

TEST_F(WindowLifeTest, ClosedWindowsAreFreedAndTheMainOneComesBackWhereItWas) {
    launch();
    model().preferences().setShowsDockIcon(false);
    window().setGeometry(20, 60, 770, 600);
    pressShortcut(window(), Qt::Key_Comma);
    // Asking for Settings from within Settings must not open a second one; settingsWindow() would
    // throw on the next line.
    pressShortcut(settingsWindow(), Qt::Key_Comma);
    pressShortcut(settingsWindow(), Qt::Key_W);
    // The geometry is read back instead of reusing the numbers above, as the platform may have
    // adjusted them.
    const QRect geometry = window().geometry();
    pressShortcut(window(), Qt::Key_W);
    EXPECT_THAT(windowsTitled("Kelvra") + windowsTitled("Settings"), testing::IsEmpty());
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::accessory);

    click(menuBarExtra().showPanel(), "Open Kelvra");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().geometry(), geometry);
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::regular);
}

TEST_F(WindowLifeTest, AWindowThatIsReopenedWhileItClosesStays) {
    launch();
    window().close();
    // Comes before any events are processed, so the reopening meets a window whose closing is
    // still under way.
    application.reopen();
    world.settle();
    EXPECT_TRUE(window().isVisible());
}

} // namespace
} // namespace kelvra
