/*
 * Drives the real app on a virtual desktop by mouse, keyboard and D-Bus, and checks windows, the
 * picture in the tray and the simulated fans. Input and windows arrive with delays, so the helpers
 * poll and, where input may get lost, repeat it. The last fixture instead compares counters of the
 * app's work from tick to tick, to tell whether a window that nobody can see still costs anything.
 */
#include "Kelvra/views/menu-bar/MenuBarLabel.h"
#include "Kelvra/views/menu-bar/PanelPlacement.h"
#include "support/json/JSON.h"
#include "tests/Kelvra/entry/AppProcessTest.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/desktop/StandInService.h"
#include "tests/harness/desktop/TrayDesktop.h"

#include <QDBusArgument>
#include <QDBusVariant>

#include <fmt/core.h>

namespace kelvra {
namespace {

using Window = TrayDesktop::Window;

// Patterns, anchored so that the main window's does not match the panel's title as well.
constexpr auto mainWindow = "^Kelvra \\(simulated Mac\\)$";
constexpr auto panel = "^Kelvra Panel";

// From the panel's bottom left corner, which stays put above a tray at the bottom.
constexpr QPoint openButton(50, -28);
// Added to the frame's bottom left corner, with negative y pointing up: from (900, 700),
// maxSegment lands on (1150, 615).
constexpr QPoint autoSegment(50, -85);
constexpr QPoint maxSegment(250, -85);

/// Throws when it does not come.
Window await(const std::function<std::optional<Window>()>& find, const std::string& what) {
    // Keeps what the last look found, so the caller gets the very window that met the condition.
    std::optional<Window> found;
    if (!eventually([&] { return (found = find()).has_value(); }, 60s))
        throw std::runtime_error("Never appeared: " + what);
    return *found;
}

Window awaitWindow(const std::string& title) {
    return await([&] { return TrayDesktop::window(title); }, title);
}

bool isPanelClosed() {
    return !TrayDesktop::window(panel);
}

/// Input is lost in the moment in which the panel appears or grows.
bool clickUntil(QPoint position, const std::function<bool()>& condition) {
    // Each try clicks again, so the target must be one that bears repeated clicks, such as a
    // segment, and not a toggle.
    return eventually([&] {
        TrayDesktop::click(position);
        return condition();
    });
}

/// How many pixels of the tray item's plate differ clearly from the content's.
int differences(const QImage& item, const MenuBarContent& content) {
    const QImage expected = MenuBarLabel(content).pixmap(item.size(), {}, {}).toImage();
    int count = 0;
    // Only fully opaque pixels of the expected picture count, since the tray's background shows
    // through the others. A grey of 200 against 110 differs by 90 and passes; against 90 it
    // differs by 110 and counts.
    for (int y = 0; y < item.height(); ++y)
        for (int x = 0; x < item.width(); ++x)
            count += qAlpha(expected.pixel(x, y)) == 255 &&
                     std::abs(qGray(expected.pixel(x, y)) - qGray(item.pixel(x, y))) > 100;
    return count;
}

/// Waits until the tray has given the item room for the content, and shows it.
Window awaitItem(const MenuBarContent& content) {
    return await(
        [&]() -> std::optional<Window> {
            const auto item = TrayDesktop::trayItem("Kelvra");
            // An item 24 pixels high must be more than 48 wide. Until then it has no room for the
            // text, and no picture is taken.
            const bool isWide = item && item->frame.width() > 2 * item->frame.height();
            return isWide && differences(TrayDesktop::picture(*item), content) == 0 ? item : std::nullopt;
        },
        content.text.value_or(""));
}

Window openPanel(const Window& item) {
    // Clicks once at the place where the item was found, so the item must not have moved since.
    TrayDesktop::click(item.frame.center());
    return awaitWindow(panel);
}

/// On a busy machine the key can come before the window manager has given the window the keyboard, and go elsewhere, so
/// it is pressed again for as long as the window stays.
void closeMainWindow() {
    const Window window = awaitWindow(mainWindow);
    const auto isClosed = [] { return !TrayDesktop::window(mainWindow); };
    ASSERT_TRUE(eventually(
        [&] {
            TrayDesktop::activate(window);
            TrayDesktop::press("alt+F4");
            // Each key press gets 5 seconds to take effect before the next, within 60 seconds in
            // all. A failure ends this helper but not the test that called it.
            return eventually(isClosed, 5s);
        },
        60s));
}

/// The desktop comes first among the bases, so that it outlasts the app.
struct WithDesktop {
    TrayDesktop desktop;
};

struct OnDesktopTest : WithDesktop, AppProcessTest {
    OnDesktopTest() {
        set("cpu=50");
        // Written before any launch, so that the app starts with a temperature in the tray.
        writeCreatingFolders(
            defaultsFile, jsonText({{"unit", "celsius"}, {"menuBarDisplay", "temperature"}, {"refreshInterval", 1}}));
    }

    // What the tray shows for the 50 degrees and the settings of the constructor; the three must
    // be changed together.
    const MenuBarContent cool{"thermometer.low", "50°"};
};

TEST_F(OnDesktopTest, LivesOnInTheTrayWhosePanelDrivesTheFansAndReopensTheWindow) {
    desktop.startTray();
    launch();
    awaitWindow(mainWindow);
    awaitItem(cool);
    closeMainWindow();
    set("cpu=83");
    // The window is closed by now, so a new temperature in the tray shows that the app lives on.
    const Window item = awaitItem({"thermometer.medium", "83°"});

    QRect frame;
    openPanel(item);
    // The panel may still move or grow, so its frame is read until it fits, and the clicks below
    // rely on that last frame. QRect's bottom is the last row inside: a panel at 100 with a height
    // of 500 has its bottom at 599, and 600 plus the gap must be the item's top.
    ASSERT_TRUE(eventually([&] {
        frame = awaitWindow(panel).frame;
        return frame.bottom() + 1 + PanelPlacement::gap == item.frame.top() && frame.right() < 1280;
    }));
    EXPECT_TRUE(clickUntil(frame.bottomLeft() + maxSegment, [&] { return areFansManual(); }));
    EXPECT_TRUE(eventually([&] { return mac.status().fans[0].rpm > 5000; }));
    EXPECT_TRUE(clickUntil(frame.bottomLeft() + autoSegment, [&] { return areFansAutomatic(); }));

    EXPECT_TRUE(clickUntil(frame.bottomLeft() + openButton, isPanelClosed));
    awaitWindow(mainWindow);
}

TEST_F(OnDesktopTest, ThePanelClosesOnEscapeAndOnAClickOutside) {
    desktop.startTray();
    launch();
    const Window item = awaitItem(cool);
    openPanel(item);
    // Asserted, because opening the panel again makes sense only once it has closed.
    ASSERT_TRUE(eventually([] {
        TrayDesktop::press("Escape");
        return isPanelClosed();
    }));
    openPanel(item);
    EXPECT_TRUE(clickUntil({20, 20}, isPanelClosed));
}

TEST_F(OnDesktopTest, ReopensWithoutATrayAndEntersEachTrayThatComesLater) {
    launch();
    closeMainWindow();
    // With no tray to click, a second launch is the way back to the window.
    EXPECT_EQ(ChildProcess::run({DetachedHelper::bundle() / "Kelvra"}).status, 0);
    awaitWindow(mainWindow);
    desktop.startTray();
    const Window first = awaitItem(cool);
    desktop.startTray();
    // The old tray's item may still be found for a while, so the wait is for one with another id.
    EXPECT_TRUE(eventually([&] { return awaitItem(cool).id != first.id; }));
}

TEST_F(OnDesktopTest, ALateTrayOnTheBusGetsTheTextAndAMenuThatOpensThePanel) {
    PrivateBus bus;
    // Qt leaks, once, what it learns by introspecting the tray.
    const Subscription toleratesLeaks = withVariable("LSAN_OPTIONS", "detect_leaks=0");
    launch();
    closeMainWindow();

    // It takes the tray's name only once it can answer.
    const QString watcherName = "org.kde.StatusNotifierWatcher";
    // Starts under a name of its own, which the app does not look for. Appear then adds the
    // property and takes the watcher's name, in that order.
    StandInService watcher(bus, "test.Tray", "/StatusNotifierWatcher", watcherName);
    watcher.addMethod("RegisterStatusNotifierItem", "s", "", "");
    watcher.addMethod("Appear", "", "",
                      "self.AddProperty('', 'IsStatusNotifierHostRegistered', True); self.connection.request_name('" +
                          watcherName + "')");
    watcher.call("Appear");
    ASSERT_TRUE(eventually([&] { return !watcher.callsOf("RegisterStatusNotifierItem").empty(); }));
    // The app registers with the address of its item, which the calls below need.
    const QString item = watcher.callsOf("RegisterStatusNotifierItem")[0].value(0).toString();

    set("cpu=61");
    EXPECT_TRUE(eventually([&] {
        const QVariantList reply = bus.call(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                                            {"org.kde.StatusNotifierItem", "ToolTip"});
        const auto toolTip = reply.value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        // The structure can only be read from front to back, so the two fields before the title
        // must be taken out even though they are not used.
        toolTip.beginStructure();
        toolTip.asVariant(); // The icon's name,
        toolTip.asVariant(); // and its pictures.
        const QVariant title = toolTip.asVariant();
        toolTip.endStructure();
        return title == QString("61°");
    }));

    constexpr int firstMenuItem = 1;
    // The types of the arguments make up the signature that the menu protocol asks for, hence the
    // wrapped variant and the unsigned 0.
    bus.call(item, "/MenuBar", "com.canonical.dbusmenu", "Event",
             {firstMenuItem, "clicked", QVariant::fromValue(QDBusVariant(0)), 0U});
    awaitWindow(panel);
    EXPECT_EQ(quit(SIGTERM), 0);
}

struct HiddenWindowTest : OnDesktopTest {
    // Two counters kept as text, since they are compared for equality and not calculated with.
    struct Work {
        std::string displayRevision;
        /// How often the thread that samples the activity has been woken.
        std::string activity;
    };

    /// Lets at least one tick pass.
    Work workSoFar() {
        // Switching between two temperatures makes each call wait for a line that the previous one
        // cannot have left behind. For the line "51° 17" the revision is "17".
        celsius = celsius == 50 ? 51 : 50;
        set(fmt::format("cpu={}", celsius));
        const std::string text = fmt::format("{}° ", celsius);
        std::string line;
        EXPECT_TRUE(
            eventually([&] { return (line = readFile(homeFolder() / "revision").value_or("")).starts_with(text); }));
        return {line.substr(line.find(' ') + 1), activityWakeUps()};
    }

    // Finds the thread by its name, which at 15 characters just fits the kernel's limit. The
    // result runs from the voluntary switches to the end of the status, so involuntary ones count
    // too. It is empty when there is no such thread.
    [[nodiscard]] std::string activityWakeUps() const {
        for (const auto& thread : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", app->pid()))) {
            const std::string status = readFile(thread.path() / "status").value_or("");
            if (status.starts_with("Name:\tkelvra-activity"))
                return status.substr(status.find("voluntary_ctxt_switches"));
        }
        return {};
    }

    bool works() {
        // Stays fixed during the wait, so the two counters may change in different ticks.
        const Work before = workSoFar();
        return eventually(
            [&] {
                const Work now = workSoFar();
                return now.displayRevision != before.displayRevision && now.activity != before.activity;
            },
            60s);
    }

    /// For longer than lies between two samples of the activity, once what was under way has ended.
    bool rests() {
        constexpr int quietTicksNeeded = 5;
        Work before = workSoFar();
        int quietTicks = 0;
        return eventually(
            [&] {
                const Work now = workSoFar();
                const bool isQuiet = now.displayRevision == before.displayRevision && now.activity == before.activity;
                // A change starts the count again: quiet, quiet, change and quiet give 1, 2, 0 and
                // 1. Each tick is compared with the one before, so work that ends late only delays
                // the result.
                quietTicks = isQuiet ? quietTicks + 1 : 0;
                before = now;
                return quietTicks == quietTicksNeeded;
            },
            60s);
    }

    const Path observed = buildFolder() / "tests/observed/Kelvra.app";
    // Must equal the temperature set by the base fixture, or the first call could take an old line
    // for a new one.
    int celsius = 50;
};

TEST_F(HiddenWindowTest, MinimisingStopsRevisionsAndActivitySamplingUntilItIsRestored) {
    launch(observed);
    const Window window = awaitWindow(mainWindow);
    // Shows that both counters move at all; otherwise an app that never worked would pass as
    // resting.
    ASSERT_TRUE(works());
    TrayDesktop::minimize(window);
    EXPECT_TRUE(rests());
    TrayDesktop::activate(window);
    EXPECT_TRUE(works());
}

TEST_F(HiddenWindowTest, SoDoesCoveringUntilItIsRaised) {
    launch(observed);
    const Window window = awaitWindow(mainWindow);
    ASSERT_TRUE(works());
    // Stays up until the test ends, so activating the window has to raise it above the cover.
    const ChildProcess cover({"xmessage", "-geometry", "1280x900+0+0", "-fn", "fixed", "Cover"});
    EXPECT_TRUE(rests());
    TrayDesktop::activate(window);
    EXPECT_TRUE(works());
}

TEST_F(HiddenWindowTest, SoDoesClosingUntilItIsReopened) {
    launch(observed);
    ASSERT_TRUE(works());
    closeMainWindow();
    EXPECT_TRUE(rests());
    // The second process exits, and it is the first one whose counters must move again.
    EXPECT_EQ(ChildProcess::run({observed / "Kelvra"}).status, 0);
    EXPECT_TRUE(works());
}

} // namespace
} // namespace kelvra
