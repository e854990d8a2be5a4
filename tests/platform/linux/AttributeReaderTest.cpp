/*
 * Checks how old an answer a reader of driver attributes may give, when it asks the driver again,
 * and what makes it drop an answer. A manual clock and a driver whose reads wait for the test make
 * each age exact, and the text of the held file says when it was asked for. A call for texts gives
 * what is already known and may also start the next read, so the tests track whether a read is
 * waiting before they release it or expect another. The last test reads plain files instead.
 */
#include "platform/linux/AttributeReader.h"

#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/platform/linux/SlowDriver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <fstream>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::Optional;

/// A battery's charge behind a controller that answers each read only when the test says, with the time of the
/// manual clock at which it was asked. The clock's time passes without the reads' waiting for it.
struct SlowBattery {
    SlowBattery() {
        setCharge("asked at 0");
        driver.hold("energy_now");
    }

    void setCharge(const std::string& text) const { std::ofstream(folder / "energy_now", std::ios::trunc) << text; }

    /// Lets the read that waits answer with what it was asked at, and waits until the reader has it.
    void answerRead(Instant asked) {
        // Written just before the release, the text carries the time at which the read began, not
        // the time at which it ended.
        const std::string text = fmt::format("asked at {}", asked.time_since_epoch().count());
        setCharge(text);
        driver.answer();
        ASSERT_TRUE(eventually([&] {
            // Any age will do here; comparing the text tells the new answer from one kept earlier.
            const auto answer = reader.answer(attributes, Instant::min(), std::chrono::steady_clock::now());
            return answer && answer->texts.front() == text;
        }));
    }

    [[nodiscard]] Instant now() const { return clock.uptime(); }

    const TemporaryFolder folder;
    SlowDriver driver{folder.path()};
    ManualClock clock;
    AttributeReader reader{driver.root(), clock, AttributeReader::usualPatience};
    const std::vector<std::string> attributes{"energy_now"};
};

// With 6 s a read and 5 s between calls, the read begun at 0 is first given at 10, again at 15,
// and gives way at 20 to the one begun at 10, so the oldest shown is 15 s. With 1 s between calls
// and a limit of 8 s, the first answer is given from 6 to 8, none from 9 to 11, and the next at
// 12. A read of 12 s is past a limit of 10 s before it can be given.
TEST(AttributeReader, GivesAnAnswerToEveryCallForWhichItIsYoungEnoughHoweverLateItCame) {
    const struct {
        Seconds readingTime;
        Seconds timeBetweenCalls;
        Seconds ageLimit;
        /// When the first answer is given, and how old the oldest one that is given is; none if never.
        std::optional<Seconds> firstShown;
        Seconds oldestShown;
        bool isShownThroughout = true;
    } cases[] = {
        {300ms, 5s, 60s, 5s, 5s}, {2s, 5s, 60s, 5s, 5s},       {6s, 5s, 60s, 10s, 15s},
        {6s, 1s, 60s, 6s, 11s},   {6s, 1s, 8s, 6s, 8s, false}, {12s, 1s, 10s, std::nullopt, 0s},
    };
    for (const auto& [readingTime, timeBetweenCalls, ageLimit, firstShown, oldestShown, isShownThroughout] : cases) {
        SCOPED_TRACE(fmt::format("{} s a read, {} s between calls, current for {} s", readingTime.count(),
                                 timeBetweenCalls.count(), ageLimit.count()));
        SlowBattery battery;
        std::optional<Instant> waitingSince;
        std::optional<Seconds> shownFirst;
        Seconds oldest{};
        for (int call = 0; call * timeBetweenCalls <= 40s; ++call) {
            if (call > 0)
                battery.clock.advance(timeBetweenCalls);
            const Instant now = battery.now();
            // A finished read is released before the call, so this call can already give its
            // answer and must start the next read.
            if (waitingSince && now - *waitingSince >= readingTime) {
                battery.answerRead(*waitingSince);
                waitingSince.reset();
            }
            const int readsBefore = battery.driver.heldReads();
            const auto answer = battery.reader.texts(battery.attributes, now - ageLimit);
            // With no read waiting, the call must have begun one, though the driver may see it a
            // little later.
            if (!waitingSince) {
                ASSERT_TRUE(eventually([&] { return battery.driver.heldReads() > readsBefore; }));
                waitingSince = now;
            }
            EXPECT_EQ(battery.driver.heldReads(), readsBefore + (waitingSince == now ? 1 : 0))
                << "a driver that has not answered is not asked again";
            if (!answer) {
                EXPECT_FALSE(shownFirst && isShownThroughout)
                    << "not at " << (now - Instant()).count() << " s, after it was shown";
                continue;
            }
            const Seconds age = now - answer->time;
            // The text proves that the answer's time is when it was asked for, not when it came.
            EXPECT_EQ(answer->texts.front(), fmt::format("asked at {}", answer->time.time_since_epoch().count()));
            EXPECT_LE(age, ageLimit);
            shownFirst = shownFirst.value_or(now - Instant());
            oldest = std::max(oldest, age);
        }
        EXPECT_EQ(shownFirst, firstShown);
        EXPECT_EQ(oldest, oldestShown);
    }
}

TEST(AttributeReader, GivesNothingThatWasAskedForBeforeASleepOrAWrite) {
    const struct {
        const char* name;
        void (*between)(SlowBattery&);
    } cases[] = {
        {"a sleep", [](SlowBattery& battery) { battery.clock.sleep(20s); }},
        {"a write", [](SlowBattery& battery) { battery.reader.forget("energy_now"); }},
    };
    for (const auto& [name, between] : cases) {
        SCOPED_TRACE(name);
        // The read begins before the sleep or write in both rounds: an answer already stored must
        // be dropped, and one that comes in afterwards must not be taken.
        for (const bool answersAfter : {false, true}) {
            SCOPED_TRACE(answersAfter ? "answering after it" : "answering before it");
            SlowBattery battery;
            EXPECT_EQ(battery.reader.texts(battery.attributes, battery.now()), std::nullopt);
            if (!answersAfter)
                battery.answerRead(battery.now());
            between(battery);
            if (answersAfter) {
                battery.setCharge("asked at 0");
                battery.driver.answer();
                ASSERT_TRUE(eventually([&] { return battery.driver.waitingReads() == 0; }));
            }
            battery.clock.advance(1s);
            const Instant now = battery.now();
            // The old answer is far younger than the 60 s allowed here, so age alone would let it
            // through.
            EXPECT_EQ(battery.reader.texts(battery.attributes, now - 60s), std::nullopt);
            // What is asked for afterwards is given. Right after the answer, the reader may still be storing what came,
            // and then asks nothing; a call a moment later does.
            ASSERT_TRUE(eventually([&] {
                EXPECT_EQ(battery.reader.texts(battery.attributes, now - 60s), std::nullopt);
                return battery.driver.waitingReads() == 1;
            }));
            battery.answerRead(now);
            EXPECT_THAT(battery.reader.answer(battery.attributes, now, std::chrono::steady_clock::now()),
                        Optional(testing::Field(&AttributeReader::Answer::time, now)));
        }
    }
}

TEST(AttributeReader, ReadsTextsAsTheDriverGivesThem) {
    const TemporaryFolder device;
    device.write("status", "Not charging\n");
    device.write("capacity", "98\n");
    const ManualClock clock;
    // Plain files answer without being held, so here the first call already has its answer.
    AttributeReader reader(device.path(), clock, AttributeReader::usualPatience);
    const auto answer = reader.texts({"status", "capacity", "missing"}, clock.uptime());
    ASSERT_TRUE(answer);
    // Line ends are cut, and a file that does not exist leaves a gap in its own place without
    // spoiling the others.
    EXPECT_THAT(answer->texts,
                ElementsAre(Optional(std::string("Not charging")), Optional(std::string("98")), std::nullopt));
    EXPECT_EQ(answer->time, clock.uptime());
}

} // namespace
} // namespace kelvra
