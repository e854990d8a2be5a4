#include "KelvraHelper/ThrottledLog.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/RecordingLog.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <malloc.h>

#include <numeric>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t owner = 1000;

/// What the heap holds, in bytes, large blocks included.
std::ptrdiff_t heapInUse() {
    const auto heap = ::mallinfo2();
    return static_cast<std::ptrdiff_t>(heap.uordblks + heap.hblkhd);
}

std::string refusal(std::uint32_t user) {
    return fmt::format("Refused a process of user {}, who is neither user {} nor root", user, owner);
}

struct Throttle {
    ManualClock clock;
    RecordingLog log{clock};
    Logger logger{log, "helper", "service"};
    ThrottledLog throttled{logger};
    const Instant start = clock.uptime();
};

/// How many lines each line of the log stands for: a count says, and any other line is one.
std::uint64_t linesMeant(const std::vector<std::string>& messages) {
    std::uint64_t sum = 0;
    for (const std::string& line : messages) {
        const auto digits = line.find_first_not_of("0123456789");
        sum += digits > 0 && digits != std::string::npos && line.compare(digits, 11, " more like ") == 0
                   ? std::stoull(line.substr(0, digits))
                   : 1;
    }
    return sum;
}

// As a person with the usual 65,536 subordinate ids connects as each of them from a user namespace, again and again.
TEST(ThrottledLog, WritesAFewKiBAMinuteAndHoldsLittleHoweverManyUsersAKindHasAndAccountsForEveryLine) {
    Throttle throttle;
    constexpr std::uint32_t firstUser = 100'000;
    constexpr std::uint32_t users = 65'536;
    constexpr int minutes = 4;
    const std::ptrdiff_t heldBefore = heapInUse();
    std::uint64_t fed = 0;
    std::vector<std::string> all;
    Instant told = throttle.start;
    for (int minute = 0; minute < minutes; ++minute) {
        for (std::uint32_t user = 0; user < users; ++user) {
            const Instant now = throttle.start + minute * 60s + user * (60s / users);
            throttle.throttled.write(LogLevel::error, "Refused: of another user", firstUser + user,
                                     refusal(firstUser + user), now);
            ++fed;
            if (user % 4096 == 0) {
                // Amid the crowd, the owner's own lines of another kind are still written whole.
                throttle.throttled.write(LogLevel::error, "Refused: program cannot be read", owner,
                                         "Refused process 42, whose program cannot be read", now);
                ++fed;
            }
            if (now - told >= 5s) {
                throttle.throttled.tell(now);
                told = now;
            }
        }
        const std::vector<std::string> messages = throttle.log.takeMessages();
        const auto bytes = std::accumulate(messages.begin(), messages.end(), std::size_t{0},
                                           [](std::size_t sum, const std::string& line) { return sum + line.size(); });
        ASSERT_LE(bytes, 4096) << "minute " << minute;
        all.insert(all.end(), messages.begin(), messages.end());
    }
    EXPECT_LT(heapInUse() - heldBefore, 64 * 1024) << "bytes held for its counts";
    throttle.throttled.tellAll(throttle.start + minutes * 60s);
    for (std::string& line : throttle.log.takeMessages())
        all.push_back(std::move(line));

    EXPECT_EQ(linesMeant(all), fed);
    // The first users are named each with a line of their own, the others by the range that they come from.
    for (std::uint32_t user = firstUser; user < firstUser + ThrottledLog::mostUsersOfAKind; ++user)
        EXPECT_THAT(all, testing::Contains(refusal(user)));
    EXPECT_THAT(all, testing::Contains(testing::EndsWith(fmt::format(
                         R"( more like "Refused: of another user" from other users, {} to {}, in the last 60s)",
                         firstUser + ThrottledLog::mostUsersOfAKind, firstUser + users - 1))));
    EXPECT_THAT(all, testing::Contains("Refused process 42, whose program cannot be read"));
}

TEST(ThrottledLog, GivesAUsersPlaceToAnotherOnceItHasBeenQuietForAMinute) {
    Throttle throttle;
    const auto refuse = [&](std::uint32_t user, Seconds after) {
        throttle.throttled.write(LogLevel::error, "Refused: of another user", user, refusal(user),
                                 throttle.start + after);
    };
    for (std::uint32_t user = 0; user < ThrottledLog::mostUsersOfAKind; ++user)
        refuse(2000 + user, 0s);
    refuse(2000, 1s);
    refuse(3001, 2s);
    refuse(3000, 3s);
    throttle.log.takeMessages();

    throttle.throttled.tell(throttle.start + 61s);
    EXPECT_THAT(throttle.log.takeMessages(),
                ElementsAre(R"(1 more like "Refused: of another user" from user 2000 in the last 61s)"));
    throttle.throttled.tell(throttle.start + 62s);
    EXPECT_THAT(
        throttle.log.takeMessages(),
        ElementsAre(R"(2 more like "Refused: of another user" from other users, 3000 to 3001, in the last 60s)"));

    // All but user 2000 were quiet for that minute, so the next ones have lines of their own again.
    refuse(3000, 63s);
    refuse(3001, 63s);
    refuse(2000, 63s);
    EXPECT_THAT(throttle.log.takeMessages(), ElementsAre(refusal(3000), refusal(3001)));
    throttle.throttled.tellAll(throttle.start + 70s);
    EXPECT_THAT(throttle.log.takeMessages(),
                ElementsAre(R"(1 more like "Refused: of another user" from user 2000 in the last 9s)"));
    throttle.throttled.tellAll(throttle.start + 70s);
    EXPECT_THAT(throttle.log.takeMessages(), IsEmpty());
}

} // namespace
} // namespace kelvra
