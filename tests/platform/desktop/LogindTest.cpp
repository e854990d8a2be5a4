#include "platform/desktop/Logind.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/desktop/StandInLogind.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

struct LogindTest : testing::Test {
    ManualClock clock;
    RecordingLog log{clock};
    PrivateBus bus;
    StandInLogind standIn{bus};
    // Declared after standIn, so the service is already there when this object is created.
    Logind logind{bus.connection(), Logger(log, "test", "logind")};
};

TEST_F(LogindTest, PutsOffEverySleepUntilTheHandlerLetsGo) {
    SleepWatcher::Delay delay;
    int wakes = 0;
    const Subscription sleeps = logind.onWillSleep([&](SleepWatcher::Delay given) { delay = std::move(given); });
    const Subscription waking = logind.onDidWake([&] { ++wakes; });

    // The second night shows that a fresh lock is taken after waking; a lock taken just once would
    // pass the first.
    for (const int night : {1, 2}) {
        ASSERT_TRUE(eventuallyWithEvents([&] { return standIn.isSleepDelayed(); }));
        standIn.fallAsleep();
        ASSERT_TRUE(eventuallyWithEvents([&] { return delay != nullptr; }));
        EXPECT_TRUE(standIn.isSleepDelayed());
        // Dropping the handler's Delay releases the lock. It also empties the variable, so the
        // next night's wait can't succeed on an old value.
        delay.reset();
        EXPECT_TRUE(eventuallyWithEvents([&] { return !standIn.isSleepDelayed(); }));

        standIn.wake();
        EXPECT_TRUE(eventuallyWithEvents([&] { return wakes == night; }));
    }
    const QVariantList request = standIn.callsOf("Inhibit").at(0);
    EXPECT_EQ(request.front().toString(), "sleep");
    // The mode "delay" only postpones sleep, whereas "block" would forbid it.
    EXPECT_EQ(request.back().toString(), "delay");
}

TEST_F(LogindTest, AsksForARestartAndLogsARefusal) {
    standIn.addMethod("Reboot", "b", "", "raise dbus.exceptions.DBusException('Not allowed')");
    logind.requestRestart();
    std::vector<std::string> messages;
    // The request returns before the refusal arrives, so the test waits for the log.
    ASSERT_TRUE(eventuallyWithEvents([&] { return !(messages = log.takeMessages()).empty(); }));
    EXPECT_THAT(messages, testing::ElementsAre("Could not restart: Not allowed"));
}

} // namespace
} // namespace kelvra
