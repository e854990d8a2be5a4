/*
 * These tests put one real Qt widget under the application wrapper and compare what the wrapper
 * reports with what was done to the widget. Windows are looked up by object name, then addressed
 * by the id found there. Callbacks last as long as their Subscription, so each test keeps its own
 * in a local variable.
 */
#include "platform/desktop/DesktopApplication.h"

#include "tests/harness/desktop/EventuallyWithEvents.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

struct DesktopApplicationTest : testing::Test {
    DesktopApplicationTest() { window.setObjectName("main"); }

    [[nodiscard]] WindowInfo info(std::string_view identifier) const {
        const auto windows = application.windows();
        // If no window has the identifier, find returns the end, the index equals the size, and
        // at() throws instead of reading past the list.
        return windows.at(std::ranges::find(windows, identifier, &WindowInfo::identifier) - windows.begin());
    }

    DesktopApplication application;
    // Declared last, so the window is destroyed while the application still exists.
    QWidget window;
};

TEST_F(DesktopApplicationTest, TellsTheKindsOfWindowApart) {
    using enum WindowInfo::Kind;
    // Qt's window types share bits: Qt::Tool contains those of Qt::Dialog, and Qt::ToolTip those
    // of Qt::Sheet. A test for single bits would therefore take a tool window for a titled one.
    const std::pair<Qt::WindowFlags, WindowInfo::Kind> cases[] = {
        {Qt::Window, titled},
        {Qt::Dialog, titled},
        {Qt::Window | Qt::FramelessWindowHint, untitled},
        {Qt::Popup, panel},
        {Qt::Tool, panel},
        {Qt::ToolTip, panel},
        {Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint, panel},
        {Qt::Sheet, sheet}};
    for (const auto& [flags, kind] : cases) {
        window.setWindowFlags(flags);
        EXPECT_EQ(info("main").kind, kind) << flags.toInt();
    }
}

TEST_F(DesktopApplicationTest, FollowsAWindowFromOpeningToClosing) {
    std::vector<WindowEvent> events;
    // Off screen, an app that an earlier test activated stays active.
    int activations = QApplication::applicationState() == Qt::ApplicationActive ? 1 : 0;
    const Subscription records =
        application.onWindowEvent([&](WindowEvent event, WindowID) { events.push_back(event); });
    const Subscription counts = application.onDidBecomeActive([&] { ++activations; });
    const WindowID id = info("main").id;
    EXPECT_FALSE(info("main").isVisible);

    application.makeKeyAndOrderFront(id);
    ASSERT_TRUE(eventuallyWithEvents([&] { return window.isActiveWindow() && activations == 1; }));
    window.showMinimized();
    // Qt itself still calls a minimized window visible, so the wrapper has to tell the two states
    // apart.
    EXPECT_TRUE(info("main").isMiniaturized && !info("main").isVisible);
    application.deminiaturize(id);
    EXPECT_TRUE(!info("main").isMiniaturized && info("main").isVisible);
    window.close();
    // The exact list also shows that minimizing reports nothing.
    EXPECT_THAT(events,
                testing::ElementsAre(WindowEvent::didBecomeKey, WindowEvent::didDeminiaturize, WindowEvent::willClose));
}

TEST_F(DesktopApplicationTest, OutlastsItsLastWindowAndTerminatesOnce) {
    int terminations = 0;
    const Subscription counts = application.onWillTerminate([&] { ++terminations; });
    bool outlasted = false;
    window.show();
    QTimer::singleShot(0, &window, [&] {
        window.close();
        // Gives a quit caused by the closed window time to happen. The loop would then end before
        // this timer fires, and outlasted would stay false.
        QTimer::singleShot(10, &window, [&] {
            outlasted = terminations == 0;
            application.terminate();
            // The second call must not notify the handlers again.
            application.terminate();
        });
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(outlasted);
    EXPECT_EQ(terminations, 1);
}

} // namespace
} // namespace kelvra
