/*
 * Checks how WindowPresenter moves the application between the regular and accessory policies. A
 * fake application holds the window list that the presenter reads and records the policy,
 * activations and key window that it sets. Work put off to a later turn runs only when the manual
 * clock settles, so a test can look at the state on both sides of that turn.
 */
#include "Kelvra/services/WindowPresenter.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/app/FakeApplication.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using Kind = WindowInfo::Kind;

constexpr WindowID mainID{7};

struct Windows : testing::Test {
    ManualClock clock;
    std::unique_ptr<WorkerQueue> queue = clock.makeQueue("main");
    FakeApplication application;
    // Read through the lambda below at each decision, so a test can flip it after the presenter
    // exists.
    bool showsDockIcon = false;
    WindowPresenter presenter{application, *queue, [this] { return showsDockIcon; }};
};

TEST_F(Windows, OnlyTitledWindowsOrThePreferenceKeepTheAppInTheDock) {
    const struct {
        const char* name;
        WindowInfo window;
        bool showsDockIcon, isRegular, activates;
    } cases[] = {{"hidden", {}, false, false, false},
                 {"preference", {}, true, true, false},
                 {"visible", {.isVisible = true}, false, true, true},
                 {"miniaturized", {.isMiniaturized = true}, false, true, true},
                 {"panel", {.kind = Kind::panel, .isVisible = true}, false, false, false},
                 {"sheet", {.kind = Kind::sheet, .isVisible = true}, false, false, false},
                 {"untitled", {.kind = Kind::untitled, .isVisible = true}, false, false, false}};
    for (const auto& row : cases) {
        // Assigned in place because the presenter keeps working on this same object. It also
        // clears the activation count of the row before.
        application = {};
        application.policy = ActivationPolicy::accessory;
        application.windowList = {row.window};
        showsDockIcon = row.showsDockIcon;
        presenter.updateActivationPolicy();
        // The second call must change nothing: a titled window activates the application once, on
        // the way from accessory to regular, and not again.
        presenter.updateActivationPolicy();
        EXPECT_EQ(application.policy == ActivationPolicy::regular, row.isRegular) << row.name;
        EXPECT_EQ(application.activations, row.activates ? 1 : 0) << row.name;
    }
}

TEST_F(Windows, ThePolicyFollowsAWindowFromOpeningToClosing) {
    presenter.start();
    EXPECT_EQ(application.policy, ActivationPolicy::accessory);
    application.windowList = {{.id = mainID, .isVisible = true}};
    application.windowEvents.notify(WindowEvent::didBecomeKey, mainID);
    EXPECT_EQ(application.policy, ActivationPolicy::regular);
    // The list still holds the window as visible at this point, so the presenter has to leave out
    // the closing one by its ID.
    application.windowEvents.notify(WindowEvent::willClose, mainID);
    EXPECT_EQ(application.policy, ActivationPolicy::accessory);
}

TEST_F(Windows, TheMainWindowIsOpenedOrRestoredAndFrontedATurnLater) {
    // The policy turns regular at once, before any window exists, and falls back a turn later when
    // none has appeared.
    presenter.showMainWindow();
    EXPECT_EQ(application.policy, ActivationPolicy::regular);
    clock.settle();
    EXPECT_EQ(application.policy, ActivationPolicy::accessory) << "there was no window to show";

    // The settings window comes first in the list, so taking the first window would front the
    // wrong one. Opening only into an empty list lets the later call meet the existing window.
    presenter.setOpenMainWindowAction([&] {
        if (application.windowList.empty())
            application.windowList = {{.identifier = "settings"},
                                      {.id = mainID, .identifier = "main-1", .isVisible = true}};
    });
    presenter.showMainWindow();
    EXPECT_EQ(application.keyWindow, std::nullopt);
    clock.settle();
    EXPECT_EQ(application.keyWindow, mainID);
    EXPECT_EQ(application.policy, ActivationPolicy::regular);

    application.windowList[1].isMiniaturized = true;
    presenter.showMainWindow();
    // Restoring happens within the call, without a settled turn; only fronting waits.
    EXPECT_FALSE(application.windowList[1].isMiniaturized);
}

} // namespace
} // namespace kelvra
