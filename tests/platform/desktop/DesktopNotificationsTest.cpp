/*
 * Notifications are sent to a real dunst daemon on a private bus and virtual display, and dunstctl
 * then tells what arrived or plays the user's click. The daemon starts only when a test calls
 * startDaemon(), so its absence can be tested too. Its markup setting decides whether the body
 * must be escaped.
 */
#include "platform/desktop/DesktopNotifications.h"

#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/desktop/PrivateBus.h"
#include "tests/harness/desktop/VirtualDisplay.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::HasSubstr;

bool isAuthorized(NotificationCenter& center) {
    // Empty until the callback runs, which keeps a missing answer apart from a refusal.
    std::optional<bool> answer;
    center.requestAuthorization([&](bool granted) { answer = granted; });
    EXPECT_TRUE(eventuallyWithEvents([&] { return answer.has_value(); }));
    return answer.value_or(false);
}

std::string dunstctl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "dunstctl");
    return ChildProcess::run(arguments).output;
}

struct DesktopNotificationsTest : testing::Test {
    void startDaemon(const std::string& markup) {
        // A timeout of 0 keeps notifications on screen until they are closed, so the count that
        // show() waits for can't drop by itself.
        const Path settings = folder.write("dunstrc", "[global]\nmarkup=" + markup + "\n[all]\ntimeout=0\n");
        bus.start({"dunst", "-verbosity", "crit", "-config", settings}, "org.freedesktop.Notifications");
    }

    static void show(NotificationCenter& sender, const std::string& body) {
        sender.post({.identifier = "1", .title = "CPU is at 96°", .body = body});
        // Expects exactly one notification on display, so a test can't call this twice without
        // closing the first.
        ASSERT_TRUE(eventuallyWithEvents([] { return dunstctl({"count", "displayed"}) == "1\n"; }));
    }

    /// As the daemon received it.
    static std::string dismiss() {
        // The history lists only notifications that have been closed, so this must come first.
        dunstctl({"close-all"});
        return dunstctl({"history"});
    }

    TemporaryFolder folder;
    VirtualDisplay display;
    PrivateBus bus;
    DesktopNotifications center{bus.connection(), "Kelvra"};
};

TEST_F(DesktopNotificationsTest, ArrivesAtARealDaemonWithItsMarkupEscaped) {
    EXPECT_FALSE(isAuthorized(center));
    startDaemon("full");
    // The same object was refused a moment ago, so it must ask again and not remember the first
    // answer.
    EXPECT_TRUE(isAuthorized(center));
    show(center, "<b>It's</b> hot & loud");
    // Only the body is escaped: & becomes &amp; and < becomes &lt;, while the apostrophe stays as
    // it is.
    EXPECT_THAT(dismiss(), AllOf(HasSubstr("CPU is at 96°"), HasSubstr("&lt;b&gt;It's&lt;/b&gt; hot &amp; loud")));
}

TEST_F(DesktopNotificationsTest, EscapesNothingForADaemonWithoutMarkup) {
    startDaemon("no");
    show(center, "hot & loud");
    EXPECT_THAT(dismiss(), HasSubstr("hot & loud"));
}

TEST_F(DesktopNotificationsTest, ReportsClicksOnItsOwnNotificationsOnly) {
    startDaemon("full");
    // Shares the connection with center, so the daemon's signals reach both and each must
    // recognize its own notifications.
    DesktopNotifications other(bus.connection(), "Other");
    int clicks = 0;
    int otherClicks = 0;
    const Subscription responses = center.onResponse([&] { ++clicks; });
    const Subscription otherResponses = other.onResponse([&] { ++otherClicks; });

    show(center, "Hot");
    dunstctl({"action"});
    EXPECT_TRUE(eventuallyWithEvents([&] { return clicks == 1; }));
    EXPECT_TRUE(isAuthorized(other)); // By its answer the other has heard of the click too.
    EXPECT_EQ(otherClicks, 0);
}

TEST(DesktopNotifications, IsRefusedWithoutABus) {
    DesktopNotifications center(QDBusConnection::sessionBus(), "Kelvra");
    // Posting without a bus must simply do nothing, since the test goes on to ask for
    // authorization.
    center.post({.identifier = "1", .title = "Hot", .body = "Very"});
    EXPECT_FALSE(isAuthorized(center));
}

} // namespace
} // namespace kelvra
