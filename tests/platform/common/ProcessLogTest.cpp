/*
 * Checks that a full log drops its oldest entry and that reading filters what is left.
 */
#include "platform/common/ProcessLog.h"

#include "tests/harness/ManualClock.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(ProcessLog, KeepsOnlyTheNewestEntriesAndFiltersThem) {
    ManualClock clock;
    ProcessLog log(clock, ProcessLog::Echo::none);
    // Writes one entry more than fits, so "0" is dropped and "1" becomes the oldest.
    for (std::size_t index = 0; index <= ProcessLog::capacity; ++index)
        log.write(LogLevel::notice, "app", "model", std::to_string(index));
    EXPECT_EQ(log.entries("app", distantPast).front().message, "1");

    // Moves past the numbered entries, so that the time filter alone excludes them.
    clock.advance(1s);
    log.write(LogLevel::error, "app", "model", "wanted");
    log.write(LogLevel::debug, "app", "model", "chatter");
    log.write(LogLevel::error, "other", "model", "foreign");
    EXPECT_THAT(log.entries("app", clock.now()), testing::ElementsAre(testing::Field(&LogEntry::message, "wanted")));
}

} // namespace
} // namespace kelvra
