/*
 * Checks the CSV log that gets one row per hardware snapshot, in one file per local day. A header
 * is written whenever the columns change or the logger cannot rely on the one in the file, so each
 * row can be read by the nearest header above it. The tests compare whole files byte for byte,
 * also after failed writes and with unsuitable files in the log's place.
 */
#include "KelvraCore/insights/CSVLogger.h"

#include "platform/common/ChildProcess.h"
#include "tests/harness/Environment.h"
#include "tests/harness/NamedPipe.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <cmath>

namespace kelvra {
namespace {

constexpr Date noon = ManualClock::defaultStart;

/// Switches the C library to German, as a toolkit does at launch. Few machines have that locale compiled.
Subscription withDecimalComma(const TemporaryFolder& folder) {
    EXPECT_EQ(ChildProcess::run({"localedef", "-i", "de_DE", "-f", "ISO-8859-1", folder / "de_DE"}).status, 0);
    // The C library looks for the compiled locale in this folder, so the variable must be set
    // before setlocale runs.
    const auto searchPath = withVariable("LOCPATH", folder.path());
    std::setlocale(LC_ALL, "de_DE");
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    // The locale is global to the process, so the caller must hold this until the test ends.
    return Subscription([] { std::setlocale(LC_ALL, "C"); });
}

class CSVLog : public testing::Test {
protected:
    [[nodiscard]] std::string logOf(const std::string& day = "2026-12-21") const {
        // A missing file reads as empty, so its size is 0 when failsWithRoomFor works out a limit.
        return readFile(folder / ("Kelvra/Logs/kelvra-" + day + ".csv")).value_or("");
    }

    /// Whether appending throws when the disk has room for only so many more bytes.
    [[nodiscard]] bool failsWithRoomFor(std::size_t bytes, const HardwareSnapshot& snapshot) {
        rlimit original{};
        ::getrlimit(RLIMIT_FSIZE, &original);
        // The limit applies to the size of the file, so the bytes come on top of the present log.
        // The hard limit stays, as an ordinary process could not raise it again.
        const rlimit limit{logOf().size() + bytes, original.rlim_max};
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // instead.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Undone on every way out, or later writes in the test run would fail as well.
        const Subscription restores([&] {
            ::setrlimit(RLIMIT_FSIZE, &original);
            std::signal(SIGXFSZ, handler);
        });
        try {
            logger.append(snapshot);
            return false;
        } catch (const std::system_error&) {
            return true;
        }
    }

    TemporaryFolder folder;
    CSVLogger logger{CSVLogger::defaultDirectory(folder.path())};
    const HardwareSnapshot cpu = makeSnapshot({makeReading(SensorCategory::cpu, 50)});
    const HardwareSnapshot gpu = makeSnapshot({makeReading(SensorCategory::gpu, 60)});
};

TEST_F(CSVLog, IsExactUnderADecimalCommaAcrossMidnightAndAChangeOfColumns) {
    const auto locale = withDecimalComma(folder);
    const auto zone = withTimeZone("Europe/Berlin");
    // Fans and sensors are given out of order, while the log sorts them. The time is 22:59:58 UTC,
    // two seconds before midnight in Berlin.
    auto snapshot =
        makeSnapshot({makeUnidentifiedReading(47.26, "b, \"c\""), makeReading(SensorCategory::cpu, 40, "a")},
                     {makeFan(1, 998.4), makeFan(0, 998.5)}, noon + 11h - 2s);
    logger.append(snapshot);
    // 22:59:59.9 is written as 22:59:59; rounding up would put a time of the next day into this
    // file.
    snapshot.date += 1.9s;
    // This is Fan 2, whose cell stays empty while its column remains.
    snapshot.fans[0].currentRPM = NAN;
    logger.append(snapshot);
    logger.append(makeSnapshot({}, {}, noon + 11h));
    // A line break in a name is quoted, and the byte that is not valid UTF-8 becomes U+FFFD. The
    // new columns get a header in the middle of the file.
    logger.append(makeSnapshot({makeReading(SensorCategory::cpu, 1234.5, "x\ny\xFF")}, {}, noon + 12h));

    EXPECT_EQ(logOf(), "time,a (°C),\"b, \"\"c\"\" (°C)\",Fan 1 (rpm),Fan 2 (rpm)\n"
                       "2026-12-21T22:59:58Z,40.0,47.3,999,998\n"
                       "2026-12-21T22:59:59Z,40.0,47.3,999,\n");
    EXPECT_EQ(logOf("2026-12-22"), "time\n"
                                   "2026-12-21T23:00:00Z\n"
                                   "time,\"x\ny\uFFFD (°C)\"\n"
                                   "2026-12-22T00:00:00Z,1234.5\n");
}

TEST_F(CSVLog, ContinuesAnExistingFileAfterItsLastWholeLineUnderAHeader) {
    // The file ends in the middle of a row. That remnant is cut off before anything is added.
    folder.write("Kelvra/Logs/kelvra-2026-12-21.csv", "time\n2026-12-");
    logger.append(cpu);
    // A reopened file gets a header even if the columns are the same.
    logger.close();
    logger.append(cpu);
    EXPECT_EQ(logOf(), "time\n"
                       "time,cpu (°C)\n2026-12-21T12:00:00Z,50.0\n"
                       "time,cpu (°C)\n2026-12-21T12:00:00Z,50.0\n");
}

TEST_F(CSVLog, RecoversFromFailuresWithEveryRowUnderItsHeader) {
    const Path obstacle = folder.write("Kelvra", "not a folder");
    EXPECT_THROW(logger.append(cpu), std::system_error);
    std::filesystem::remove(obstacle);

    logger.append(cpu);
    const std::string whole = logOf();
    // Four bytes hold only part of the row, and the file must be back at its old length
    // afterwards.
    EXPECT_TRUE(failsWithRoomFor(4, cpu));
    EXPECT_EQ(logOf(), whole);
    EXPECT_TRUE(failsWithRoomFor(0, gpu));
    logger.append(gpu);
    // Eight bytes end within the 15-byte header. The next gpu row then repeats its header,
    // although the last one left in the file would fit.
    EXPECT_TRUE(failsWithRoomFor(8, cpu));
    logger.append(gpu);
    EXPECT_EQ(logOf(), "time,cpu (°C)\n2026-12-21T12:00:00Z,50.0\n"
                       "time,gpu (°C)\n2026-12-21T12:00:00Z,60.0\n"
                       "time,gpu (°C)\n2026-12-21T12:00:00Z,60.0\n");
}

TEST_F(CSVLog, WritesOnlyToARegularFile) {
    const Path log = CSVLogger::defaultDirectory(folder.path()) / "kelvra-2026-12-21.csv";
    // Opening a pipe for writing normally waits for a reader, so the logger has to fail here
    // rather than hang.
    const NamedPipe pipe(log);
    EXPECT_THROW(logger.append(cpu), std::system_error);
    std::filesystem::remove(log);
    std::filesystem::create_symlink("/dev/null", log);
    EXPECT_THROW(logger.append(cpu), std::system_error);
    std::filesystem::remove(log);
    logger.append(cpu);
    EXPECT_EQ(logOf(), "time,cpu (°C)\n2026-12-21T12:00:00Z,50.0\n");
}

} // namespace
} // namespace kelvra
