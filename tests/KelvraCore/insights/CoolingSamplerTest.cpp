/*
 * Checks what turns a stream of snapshots into samples of one minute for the cooling log. The
 * sampler takes a snapshot, a load and the controller in charge; it first waits until conditions
 * have settled and then gives a sample each minute as long as nothing disturbs them. The tests
 * count the seconds until the next sample, since the waiting time shows how much the sampler threw
 * away. The key of a controller and the meter that supplies the load as a CPU share are checked
 * too.
 */
#include "KelvraCore/insights/CoolingSampler.h"

#include "KelvraCore/insights/CPUShareMeter.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;

const FanCurve gentleCurve({{40, 0}, {60, 0.35}});

/// A sampler and what it is fed, every two seconds.
struct Bench {
    // By default the conditions are steady, so samples come unless a test changes a field. The
    // snapshot's date is the sampler's only clock.
    CoolingSampler sampler;
    HardwareSnapshot snapshot = snapshotWithCPU(70);
    std::optional<double> load = 20;
    std::optional<CoolingController> controller = CoolingController::macOS();

    std::optional<CoolingSample> tick(Seconds gap = 2s) {
        snapshot.date += gap;
        return sampler.add(snapshot, load, controller);
    }

    /// The seconds until a sample comes; 0 when none does in a quarter of an hour.
    int secondsToSample() {
        // The time includes the tick that brings the sample, and that sample is kept for the test
        // to look at.
        for (int seconds = 2; seconds <= 900; seconds += 2) {
            sample = tick();
            if (sample)
                return seconds;
        }
        return 0;
    }

    std::optional<CoolingSample> sample;
};

TEST(CoolingController, HasAKeyThatNamesItsSourceAndPoints) {
    // The sensor's name goes into the key unescaped, even with the separator in it.
    const std::pair<TemperatureSource, std::string> cases[] = {
        {HottestCPU(), "cpu"}, {HottestGPU(), "gpu"}, {HottestOverall(), "all"}, {ChosenSensor{"a|b"}, "sensor:a|b"}};
    for (const auto& [source, word] : cases) {
        const CoolingSettings settings{
            .mode = CoolingMode::curve, .preset = CurvePreset::custom, .customCurve = gentleCurve, .source = source};
        EXPECT_EQ(learningController(settings).value().key(), "curve|" + word + "|40.0:0.0,60.0:0.35");
    }
    EXPECT_EQ(learningController({}).value().key(), "macOS");
    // With a fixed or full speed there is nothing to learn, so there is no controller.
    EXPECT_FALSE(learningController({.mode = CoolingMode::fixed}));
    EXPECT_FALSE(learningController({.mode = CoolingMode::max}));
}

TEST(CPUShareMeter, MeasuresFromTheLatestReadingWhateverItWas) {
    CPUShareMeter meter;
    std::vector<std::optional<double>> shares;
    // The second reading gives (300 - 100) of 1000, or 20 percent. No share comes from an
    // unchanged total or a falling busy count, yet the fallen reading is the next base: (100 - 50)
    // of 100 is 50 percent.
    for (const CPULoad load : {CPULoad{100, 1000}, {300, 2000}, {400, 2000}, {50, 3000}, {100, 3100}})
        shares.push_back(meter.update(load));
    EXPECT_THAT(shares, ElementsAre(std::nullopt, 20, std::nullopt, std::nullopt, 50));
}

TEST(CoolingSampler, MeasuresTheRiseAboveTheCoolestAirAndTheMeanOfTheFans) {
    Bench bench;
    bench.snapshot.fans.clear();
    // The first tick only starts the clock, and 420 s follow before the first sample. Without an
    // air sensor the rise is the CPU temperature itself.
    EXPECT_EQ(bench.secondsToSample(), 2 + 420);
    EXPECT_EQ(bench.sample, (CoolingSample{bench.snapshot.date, 20, 70, std::nullopt, CoolingController::macOS()}));

    using enum SensorCategory;
    // The CPU counts, not the hotter GPU. Of the air sensors the coolest is 28°, so the rise is 70
    // - 28 = 42; the two readings of 10° are ignored, one for its name and one for its category.
    bench.snapshot.readings = {makeReading(cpu, 70),
                               makeReading(gpu, 90),
                               makeReading(enclosure, 30, "TA0P"),
                               makeReading(enclosure, 28, "Ts0S"),
                               makeReading(enclosure, 10, "Tp0A"),
                               makeReading(other, 10, "TA1P")};
    // A stopped fan counts in the mean: (0 + 3000) / 2 = 1500.
    bench.snapshot.fans = {makeFan(0, 0), makeFan(1, 3000)};
    EXPECT_EQ(bench.secondsToSample(), 60);
    EXPECT_EQ(bench.sample, (CoolingSample{bench.snapshot.date, 20, 42, 1500, CoolingController::macOS()}));
}

TEST(CoolingSampler, WaitsOutWhateverWouldSpoilAMinute) {
    const struct {
        const char* what;
        void (*happen)(Bench&);
        // Counted from the end of the event; 0 means that no sample came within 900 s. A result of
        // 420 is a complete fresh start, while 120 means that one more minute is lost before the
        // next sample.
        int secondsToSample;
    } cases[] = {
        {"the longest pause", [](Bench& bench) { bench.tick(30s); }, 30},
        {"a longer pause", [](Bench& bench) { bench.tick(31s); }, 420},
        {"the clock set back", [](Bench& bench) { bench.tick(-1h); }, 420},
        {"too few ticks", [](Bench& bench) { EXPECT_FALSE(bench.tick(30s) || bench.tick(30s)); }, 120},
        {"a small step in load", [](Bench& bench) { bench.load = 24.9; }, 60},
        {"a large step in load", [](Bench& bench) { bench.load = 25.1; }, 120},
        {"a tick without load",
         [](Bench& bench) {
             // The tick without load takes 2 s of the running minute. The other 58 s give no
             // sample, and two more minutes pass before one comes.
             bench.load.reset();
             bench.tick();
             bench.load = 20;
         },
         58 + 120},
        {"a fan in other hands", [](Bench& bench) { bench.snapshot.fans[1].isManual = true; }, 0},
        {"a curve taking over",
         [](Bench& bench) {
             // Manual fans are expected under a curve, so only the change of controller costs
             // time: one tick to notice it, then the full wait.
             bench.controller = CoolingController::curve(gentleCurve, HottestCPU());
             bench.snapshot.fans[1].isManual = true;
         },
         2 + 420},
        {"no controller", [](Bench& bench) { bench.controller.reset(); }, 0},
        {"no known CPU", [](Bench& bench) { bench.snapshot.readings[0].sensor.isIdentified = false; }, 0},
    };
    for (const auto& [what, happen, secondsToSample] : cases) {
        Bench bench;
        // Each event happens right after a sample, so the expected times count from the start of a
        // minute.
        ASSERT_NE(bench.secondsToSample(), 0);
        happen(bench);
        EXPECT_EQ(bench.secondsToSample(), secondsToSample) << what;
    }
}

TEST(CoolingSampler, ToleratesOneUnitOfChangeAtLowLoad) {
    Bench bench;
    bench.load = 2;
    bench.secondsToSample();
    // From 2 to 3 is a step of half the load, but a fixed allowance keeps such small steps from
    // holding up samples, so the next one comes after the usual 60 s.
    bench.load = 3;
    EXPECT_EQ(bench.secondsToSample(), 60);
}

} // namespace
} // namespace kelvra
