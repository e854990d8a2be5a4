/*
 * Checks the theme's colours and digits, its animations, and the hold that lasts while a widget
 * can be seen. The tests with windows run the event loop between a change and its check, because
 * repaints, animation steps and visibility arrive through it.
 */
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/AnimatedValue.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(Theme, AnOpenWindowFollowsTheDesktop) {
    TestTheme theme;
    QWidget window;
    showWindow(window);
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), QColor(0xffffff));
    theme.setDark(true);
    flushEvents();
    EXPECT_EQ(window.grab().toImage().pixelColor(5, 5), QColor(0x1e1e20));
}

TEST(Theme, TabularDigitsHaveOneWidth) {
    for (const Font font : {fonts::body, fonts::body.medium(), Font{40}.semibold()}) {
        // In the plain font a 1 is narrower than other digits. Both texts have the same number of
        // digits, so with tabular digits a changing value keeps its width.
        EXPECT_LT(textWidth("1,111 rpm", font), textWidth("4,808 rpm", font));
        EXPECT_EQ(textWidth("1,111 rpm", font.tabular()), textWidth("4,808 rpm", font.tabular()));
    }
}

TEST(Animation, OnlySettleOvershootsAndAllComeToRest) {
    for (const Animation& animation :
         {Animation::fluid, Animation::quick, Animation::settle, Animation::fluidReduced}) {
        double least = 1;
        // The offset starts at 1 and rests at 0, so a value below 0 means that the motion ran past
        // its target. That must happen exactly when the damping fraction is below 1.
        for (Seconds time = 0s; time < animation.duration(); time += 5ms)
            least = std::min(least, animation.after(time, {.offset = 1}).offset);
        EXPECT_EQ(least < 0, animation.dampingFraction < 1);
        EXPECT_NEAR(animation.after(animation.duration(), {.offset = 1}).offset, 0, 0.001);
    }
}

TEST(AnimatedValue, MovesOnlyWhereItCanBeSeen) {
    const TestTheme theme;
    QWidget window;
    AnimatedValue value(window);
    // The widget is not shown yet, so the value jumps to its target at once.
    value.animateTo(1);
    EXPECT_EQ(value.value(), 1);

    showWindow(window);
    value.animateTo(2);
    EXPECT_TRUE(value.isMoving());
    // Starting to move does not change the value by itself; it still holds 1 until the loop runs.
    EXPECT_EQ(value.value(), 1);
    EXPECT_TRUE(eventuallyWithEvents([&] { return !value.isMoving(); }));
    EXPECT_EQ(value.value(), 2);

    // The test theme reduces motion, so this call jumps, while animateTo above moved under the
    // same theme.
    value.animateUnlessReduced(3, Animation::settle);
    EXPECT_FALSE(value.isMoving());
    EXPECT_EQ(value.value(), 3);
}

TEST(WhileVisible, HoldsOnlyWhileTheWidgetIsOnScreen) {
    int holds = 0;
    const auto comesTo = [&](int expected) { return eventuallyWithEvents([&] { return holds == expected; }); };
    Stack window(Qt::Vertical, 0);
    showWindow(window, QSize(100, 100));
    auto* const page = new QWidget;
    // The callback takes a hold and returns a subscription whose end gives it back, so the count
    // is 1 while visible and would reach 2 if a hold were taken twice.
    whileVisible(*page, [&] {
        ++holds;
        return Subscription([&] { --holds; });
    });
    window.add(page);
    EXPECT_TRUE(comesTo(1));

    // Each pair leaves the screen and comes back, which restores the state that the next pair
    // starts from.
    const std::pair<std::function<void()>, std::function<void()>> ways[] = {
        {[&] { window.showMinimized(); }, [&] { window.showNormal(); }},
        {[&] { window.close(); }, [&] { window.show(); }},
        {[&] { page->hide(); }, [&] { page->show(); }}};
    for (const auto& [leave, comeBack] : ways) {
        leave();
        EXPECT_TRUE(comesTo(0));
        comeBack();
        EXPECT_TRUE(comesTo(1));
    }
    delete page;
    // The hold ends only from the event loop, so right after the delete it still counts.
    EXPECT_EQ(holds, 1) << "nothing may be told of the end while the widget is being destroyed";
    EXPECT_TRUE(comesTo(0));
}

} // namespace

} // namespace kelvra
