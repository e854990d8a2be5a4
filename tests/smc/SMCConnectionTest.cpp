/*
 * Drives a connection against a scripted device that holds keys in memory, records the calls it
 * gets and fails on demand. The tests alter the device between calls, so they see what the
 * connection remembers, which requests it stops before they reach the device, and how each kind of
 * failure reads to the user.
 */
#include "smc/SMCConnection.h"

#include "tests/harness/smc/ScriptedSMC.h"
#include "tests/smc/FailureOf.h"

#include <gmock/gmock.h>

#include <cmath>
#include <thread>

namespace kelvra {
namespace {

using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

struct SMCConnectionTest : testing::Test {
    ScriptedSMC device;
    SMCConnection smc{device};
};

TEST_F(SMCConnectionTest, SaysWhyItCannotOpen) {
    device.openFailure = driverSuccess;
    EXPECT_EQ(failureOf([&] { SMCConnection other(device); }), "AppleSMC service not found");
    device.openFailure = driverError;
    EXPECT_EQ(failureOf([&] { SMCConnection other(device); }), "Could not open AppleSMC (0xe00002bc)");
}

// The key's type and size are fetched once and then reused, which is why only one "info" follows
// the failed one. A missing key must be asked about again, since it may appear later, as F0Tg does
// here. Values are never reused: each read reaches the device.
TEST_F(SMCConnectionTest, AsksAboutAKeyOnceButDoesNotRememberAMissingOne) {
    EXPECT_FALSE(smc.contains("F0Tg"));
    device.keys["F0Tg"] = {"fpe2", {0x1F, 0x40}};
    EXPECT_EQ(smc.read("F0Tg"), (SMCValue{"F0Tg", {2, "fpe2", 0xC0}, {0x1F, 0x40}}));
    smc.write("F0Tg", 3000.25);
    EXPECT_EQ(smc.number("F0Tg"), 3000.25);
    EXPECT_THAT(device.calls, ElementsAre("info F0Tg", "info F0Tg", "read F0Tg", "write F0Tg=3000.25", "read F0Tg"));
}

TEST_F(SMCConnectionTest, EachFailureHasItsText) {
    device.set({{"F0Tg", 0}});
    device.keys["SI16"] = {"si16", {0, 0}};
    device.keys["LONG"] = {"ch8*", Bytes(40)};
    // Failures come from two layers: the driver call itself can fail, or it succeeds and the
    // controller answers with a refusal code. They have separate texts, the first in hex and the
    // second in decimal.
    device.driverFailures = {{"write F0Tg=1", driverNotPrivileged}, {"write F0Tg=2", 5}};
    device.refusals = {{"write F0Tg=3", 134}, {"index 0", 0x84}, {"read F0Tg", 1}};

    EXPECT_EQ(failureOf([&] { smc.write("F0Tg", 1); }), "Writing to the SMC requires root privileges");
    EXPECT_EQ(failureOf([&] { smc.write("F0Tg", 2); }), "SMC call failed (0x5)");
    EXPECT_EQ(failureOf([&] { smc.write("F0Tg", 3); }), "SMC rejected F0Tg with code 134");
    EXPECT_EQ(failureOf([&] { smc.write("NONE", 1); }), "SMC key NONE does not exist on this Mac");
    EXPECT_EQ(failureOf([&] { smc.write("SI16", 1); }), "SMC key SI16 has unsupported type \"si16\"");
    EXPECT_EQ(failureOf([&] { smc.write("F0Tg", Bytes(3)); }), "SMC key F0Tg expects 4 bytes, got 3");
    // The size matches the key's, yet the write is refused, because a value carries at most 32
    // bytes. Reading the same key below gives just those 32.
    EXPECT_EQ(failureOf([&] { smc.write("LONG", Bytes(40)); }), "SMC key LONG expects 40 bytes, got 40");
    EXPECT_EQ(failureOf([&] { (void)smc.keyAt(0); }), "SMC key ? does not exist on this Mac");
    // Writes with a missing key, an unsupported type or a wrong size never get as far as the
    // device.
    EXPECT_THAT(device.takeWrites(), ElementsAre("F0Tg=1", "F0Tg=2", "F0Tg=3"));

    EXPECT_EQ(smc.number("F0Tg"), std::nullopt);
    EXPECT_EQ(smc.read("LONG").bytes.size(), 32U);
}

TEST_F(SMCConnectionTest, ListsTheKeysThatAnswer) {
    device.set({{"AAAA", 0}, {"BBBB", 0}, {"CCCC", 0}});
    device.driverFailures["index 1"] = driverError;
    // BBBB, at index 1, is skipped without spoiling the rest, and the order matters here: CCCC
    // comes before AAAA. A key count that cannot be read does throw, as an empty list would look
    // like a true answer.
    EXPECT_THAT(smc.allKeys(), ElementsAre(SMCKey("CCCC"), SMCKey("AAAA")));
    device.refusals["read #KEY"] = 1;
    EXPECT_THROW((void)smc.allKeys(), SMCError);
}

TEST_F(SMCConnectionTest, AnAbsurdKeyCountIsZero) {
    // The count arrives as a double. 1e10 does not fit in 32 bits, and like the others it gives
    // zero instead of being clamped, so that nobody loops over billions of indexes.
    for (const double count : {double{NAN}, double{INFINITY}, -1.0, 1e10}) {
        device.set({{"#KEY", count}});
        EXPECT_EQ(smc.keyCount(), 0U) << count;
    }
}

TEST_F(SMCConnectionTest, ServesSeveralThreads) {
    device.set({{"AAAA", 0}, {"BBBB", 0}});
    // Reading and then writing are two separate calls, so a step is not atomic. Each thread
    // therefore keeps to a key of its own, and any total below 500 means that the calls of the two
    // threads got mixed up.
    const auto countUp = [&](SMCKey key) {
        for (int step = 0; step < 500; ++step)
            smc.write(key, smc.number(key).value() + 1);
    };
    std::thread other(countUp, SMCKey("AAAA"));
    countUp("BBBB");
    other.join();
    EXPECT_EQ(smc.number("AAAA"), 500);
    EXPECT_EQ(smc.number("BBBB"), 500);
}

} // namespace
} // namespace kelvra
