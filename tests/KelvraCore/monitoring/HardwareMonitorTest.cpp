/*
 * Takes snapshots through HardwareMonitor and compares them as lines of text or as whole values.
 * The SimulatedSnapshot tests each read one simulated model once, while the fixture's tests script
 * the SMC, the HID services or the registry and change them between two snapshots of one monitor.
 * A monitor keeps the sensors that it found until discover() is called, so a test that brings a
 * new sensor to life must call it before it looks. Time comes from a ManualClock that the tests
 * move themselves, which lets them step to either side of a five-second limit without waiting.
 */
#include "tests/KelvraCore/monitoring/ScriptedHardware.h"

#include <fmt/core.h>

namespace kelvra {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;

/// Each like "smc.TC0P: CPU Proximity (cpu)", with a question mark after an unidentified one.
std::vector<std::string> sensorsOf(const HardwareSnapshot& snapshot) {
    std::vector<std::string> lines;
    lines.reserve(snapshot.readings.size());
    // The order of the readings is kept, because the tests that use ElementsAre check the order as
    // well as the content.
    for (const auto& [sensor, celsius] : snapshot.readings)
        lines.push_back(fmt::format("{}: {} ({}){}", sensor.id, sensor.name, rawValue(sensor.category),
                                    sensor.isIdentified ? "" : "?"));
    return lines;
}

// The prefix belongs to the sensor's id, so this tells where a reading came from, whatever its
// name or category.
std::vector<std::string> hidSensorsOf(const HardwareSnapshot& snapshot) {
    auto lines = sensorsOf(snapshot);
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("hid."); });
    return lines;
}

// The temperature is set before the monitor is made, so that its first search already sees it. The
// monitor is a temporary that ends with the statement, and the snapshot outlives it, the Mac and
// the clock.
HardwareSnapshot snapshotOf(SimulatedModel model) {
    ManualClock clock;
    SimulatedMac mac(clock, model);
    mac.set("cpu=61.5");
    return HardwareMonitor(mac.hardware(), clock).snapshot(clock.now());
}

// The values go by position, so a change to the order of FanStatus's fields changes what is
// compared. The ninth field, which the test of fans without limits sets to true, keeps its default
// here.
FanStatus idleFan(int index, const std::string& name) {
    return {index, name, 1200, 1200, 6000, 1200, false, true};
}

/// Temperature services in the order given, each with a product name (or none) and a value that the test may change.
struct ScriptedHID final : HIDEventSystem {
    struct Thermometer final : HIDService {
        std::optional<std::string> name;
        // Public and not const, so that a test can change it after a monitor has found the
        // service.
        double celsius;

        Thermometer(std::optional<std::string> name, double celsius) : name(std::move(name)), celsius(celsius) {}
        [[nodiscard]] std::optional<std::string> product() const override { return name; }
        // Answers the one pair of event type and field that stands for a temperature, so a monitor
        // that asked for another would get no value and list no sensor.
        std::optional<double> eventValue(std::int32_t type, std::int32_t field) override {
            return type == hidTemperatureEvent && field == hidTemperatureField ? std::optional(celsius) : std::nullopt;
        }
    };

    // Shared with the lists that services() hands out: a change made here shows in the services
    // that a monitor already holds, without a new search.
    std::vector<std::shared_ptr<Thermometer>> thermometers;

    std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) override {
        // Nothing at all, rather than an empty list, for a kind of service that this system does
        // not have.
        if (matching != hidTemperatureServices)
            return std::nullopt;
        // A vector of one pointer type does not convert to a vector of another, so each pointer is
        // converted by itself. The order stays that of `thermometers`, on which the numbering of
        // namesakes depends.
        return std::vector<std::shared_ptr<HIDService>>(thermometers.begin(), thermometers.end());
    }
};

TEST(SimulatedSnapshot, Laptop) {
    const HardwareSnapshot snapshot = snapshotOf(SimulatedModel::laptop);
    EXPECT_EQ(snapshot.date, ManualClock::defaultStart);
    EXPECT_THAT(sensorsOf(snapshot),
                IsSupersetOf({"smc.Tp01: CPU 1 (cpu)", "smc.Tp0b: CPU 10 (cpu)", "smc.Te05: CPU Efficiency 1 (cpu)",
                              "smc.Tg0f: GPU 6 (gpu)", "smc.TB0T: Battery (battery)", "smc.TA0P: Ambient (enclosure)",
                              "smc.TD00: Sensor TD00 (other)?"}));
    EXPECT_FALSE(snapshot.reading("smc.Tz11")) << "It reads 0 °C";
    // The whole list of HID sensors: a die sensor would appear here if the monitor did not leave
    // it out beside a working SMC, as the test without an SMC shows for the same model.
    EXPECT_THAT(hidSensorsOf(snapshot),
                ElementsAre("hid.NAND CH0 temp: SSD 1 (storage)", "hid.NAND CH1 temp: SSD 2 (storage)",
                            "hid.PMU TP1s: PMU TP1s (other)?", "hid.PMU TP2s: PMU TP2s (other)?"));
    // One summary for each category, which takes the unidentified sensors too, since TD00 and its
    // like fall under "other".
    EXPECT_EQ(snapshot.summaries(UnidentifiedSensors::included).size(), allCases<SensorCategory>.size());
    EXPECT_EQ(snapshot.hottest()->celsius, 61.5);
    EXPECT_THAT(snapshot.fans, ElementsAre(idleFan(0, "Fan 1"), idleFan(1, "Fan 2")));
    // value() throws when there is no battery, so the lines below may dereference it.
    EXPECT_NEAR(snapshot.battery.value().charge.value(), 0.78, 0.001);
    EXPECT_TRUE(snapshot.battery->isCharging);
    EXPECT_EQ(snapshot.battery->adapterWatts, 96);
    EXPECT_NEAR(snapshot.systemPower.value(), 8.6, 2);
}

TEST(SimulatedSnapshot, Desktop) {
    const HardwareSnapshot snapshot = snapshotOf(SimulatedModel::desktop);
    EXPECT_THAT(sensorsOf(snapshot), IsSupersetOf({"smc.TH0x: SSD (storage)", "smc.Tm02: Memory (memory)"}));
    EXPECT_THAT(hidSensorsOf(snapshot),
                ElementsAre("hid.PMU tdev1: Logic Board 1 (enclosure)", "hid.PMU tdev2: Logic Board 2 (enclosure)"));
    // A fan that is alone has no number in its name, unlike the laptop's two.
    EXPECT_THAT(snapshot.fans, ElementsAre(idleFan(0, "Fan")));
    EXPECT_FALSE(snapshot.battery);
    EXPECT_TRUE(snapshot.systemPower);
}

TEST(SimulatedSnapshot, Legacy) {
    const HardwareSnapshot snapshot = snapshotOf(SimulatedModel::legacy);
    EXPECT_THAT(sensorsOf(snapshot), IsSupersetOf({"smc.TC0P: CPU Proximity (cpu)", "smc.TC2C: CPU Core 2 (cpu)",
                                                   "smc.TCGC: Integrated GPU (gpu)"}));
    EXPECT_THAT(hidSensorsOf(snapshot), IsEmpty());
    EXPECT_EQ(snapshot.hottest()->celsius, 61.5);
    EXPECT_THAT(snapshot.fans, ElementsAre(idleFan(0, "Fan 1"), idleFan(1, "Fan 2")));
    EXPECT_TRUE(snapshot.battery);
    EXPECT_FALSE(snapshot.systemPower);
}

TEST(SimulatedSnapshot, Fanless) {
    const HardwareSnapshot snapshot = snapshotOf(SimulatedModel::fanless);
    // The complete list in its order: the SMC's sensors first, then the HID ones, each group
    // sorted by id with capitals before small letters, so "gas gauge" follows "PMU". The second
    // service called "PMU tdie1" gets the id suffix "#1", and the numbers of the names run on
    // across it, so that "PMU tdie2" becomes SoC Die 3.
    EXPECT_THAT(sensorsOf(snapshot),
                ElementsAre("smc.TD00: Sensor TD00 (other)?", "smc.Tg05: GPU 1 (gpu)", "smc.Tg0D: GPU 2 (gpu)",
                            "smc.Tm02: Memory (memory)", "smc.Ts0P: Palm Rest (enclosure)",
                            "hid.NAND CH0 temp: SSD (storage)", "hid.PMU tdie1: SoC Die 1 (cpu)",
                            "hid.PMU tdie1#1: SoC Die 2 (cpu)", "hid.PMU tdie2: SoC Die 3 (cpu)",
                            "hid.gas gauge battery: Battery (battery)"));
    EXPECT_EQ(snapshot.hottest()->celsius, 61.5);
    EXPECT_THAT(snapshot.fans, IsEmpty());
    EXPECT_TRUE(snapshot.battery);
    EXPECT_TRUE(snapshot.systemPower);
}

TEST(SimulatedSnapshot, Bare) {
    // FieldsAre goes through the fields by position and needs a matcher for each, so a field added
    // to HardwareSnapshot has to be added here too. The first three are left unchecked.
    EXPECT_THAT(snapshotOf(SimulatedModel::bare),
                FieldsAre(_, _, _, IsEmpty(), IsEmpty(), std::nullopt, std::nullopt, IsEmpty()));
}

using HardwareMonitorTest = ScriptedHardware;

TEST_F(HardwareMonitorTest, KeepsOnlyPlausibleTemperaturesAndSearchesAgainOnlyWhenAsked) {
    // Both limits are exclusive: 5.5 and 129.5 are kept, 5 and 130 are not, and neither is NaN.
    // The value of "tp05" is plausible, but its key begins with a small letter.
    smc.set({{"Tp0T", 129.5}, {"Tp01", 5.5}, {"Tf04", 50}, {"Tp02", 5}, {"Tp03", 130}, {"Tp04", NAN}, {"tp05", 50}});
    // Its byte is 50 as well, but the key has another type than the temperatures, so it is not
    // listed.
    smc.keys["Tp06"] = {"ui8 ", {50}};
    HardwareMonitor monitor = makeMonitor();
    const auto sensors = [&] { return sensorsOf(monitor.snapshot(clock.now())); };
    EXPECT_THAT(sensors(), ElementsAre("smc.Tf04: CPU 1 (cpu)", "smc.Tp01: CPU 2 (cpu)", "smc.Tp0T: CPU 3 (cpu)"));

    // Tf04 leaves the snapshot at once because its value is no longer plausible. Tp02 has become
    // plausible but was not found by the first search, so it stays out, and the others keep their
    // numbers 2 and 3.
    smc.set({{"Tf04", 0}, {"Tp02", 50}});
    EXPECT_THAT(sensors(), ElementsAre("smc.Tp01: CPU 2 (cpu)", "smc.Tp0T: CPU 3 (cpu)"));
    // The new search drops Tf04, takes in Tp02 and numbers the names again from 1.
    monitor.discover();
    EXPECT_THAT(sensors(), ElementsAre("smc.Tp01: CPU 1 (cpu)", "smc.Tp02: CPU 2 (cpu)", "smc.Tp0T: CPU 3 (cpu)"));
}

TEST_F(HardwareMonitorTest, ProbesTheWellKnownKeysWhenTheSMCCannotListItsOwn) {
    // Tp01 has a plausible value too. It is missing from the result because it is not among the
    // keys that are tried when the list cannot be had.
    smc.set({{"TC0P", 45}, {"TL0P", 30}, {"Tp01", 50}});
    smc.refusals["read #KEY"] = 1;
    EXPECT_THAT(sensorsOf(makeMonitor().snapshot(clock.now())),
                ElementsAre("smc.TC0P: CPU Proximity (cpu)", "smc.TL0P: Display (enclosure)"));
}

TEST_F(HardwareMonitorTest, WithoutAnSMCShowsTheHIDSensorsOfEveryCategory) {
    mac.reset(SimulatedModel::laptop);
    // Set before the monitor is made, which is when the SMC is opened.
    smc.openFailure = driverError;
    HardwareMonitor monitor = makeMonitor();
    const HardwareSnapshot snapshot = monitor.snapshot(clock.now());
    EXPECT_FALSE(monitor.hasSMC());
    // These sensors are hidden on the same model while its SMC answers, as the laptop's snapshot
    // shows.
    EXPECT_THAT(sensorsOf(snapshot), IsSupersetOf({StartsWith("hid.PMU tdie1:"), StartsWith("hid.PMU tdev2:")}));
    EXPECT_FALSE(snapshot.reading("hid.PMU tdev3")) << "It reads 0 °C";
    EXPECT_THAT(snapshot.fans, IsEmpty());
    EXPECT_TRUE(snapshot.battery);
}

TEST_F(HardwareMonitorTest, NumbersTheNamesakesAmongTheHIDServicesThatItKeeps) {
    // Declared before the monitor, and so destroyed after it. Of the seven services, the one at 0
    // °C, the one without a name and "PMU TCAL" are left out, and they use up no number: the "PMU
    // tdie1" at 41 °C becomes "#1", not "#2".
    ScriptedHID hid;
    for (const auto& [product, celsius] :
         std::initializer_list<std::pair<std::optional<std::string>, double>>{{"PMU tdie1", 40},
                                                                              {"PMU tdie1", 0},
                                                                              {std::nullopt, 50},
                                                                              {"PMU TCAL", 50},
                                                                              {"PMU tdie1", 41},
                                                                              {"NAND CH2", 31},
                                                                              {"NAND CH10", 30}})
        hid.thermometers.push_back(std::make_shared<ScriptedHID::Thermometer>(product, celsius));
    smc.openFailure = driverError;
    const Hardware rest = mac.hardware();
    HardwareMonitor monitor({smc, hid, rest.registry, rest.thermalPressure, rest.facts}, clock);

    // Ids are sorted as plain text, which puts CH10 before CH2 and makes it SSD 1.
    EXPECT_THAT(sensorsOf(monitor.snapshot(clock.now())),
                ElementsAre("hid.NAND CH10: SSD 1 (storage)", "hid.NAND CH2: SSD 2 (storage)",
                            "hid.PMU tdie1: SoC Die 1 (cpu)", "hid.PMU tdie1#1: SoC Die 2 (cpu)"));
    EXPECT_EQ(monitor.snapshot(clock.now()).reading("hid.PMU tdie1#1")->celsius, 41);

    // The second "PMU tdie1", which was left out at 0 °C. After the next search it takes "#1", and
    // the one at 41 °C moves on to "#2": a suffix holds only until the next search.
    hid.thermometers[1]->celsius = 42;
    EXPECT_EQ(monitor.snapshot(clock.now()).readings.size(), 4U) << "Until the next search";
    monitor.discover();
    EXPECT_EQ(monitor.snapshot(clock.now()).reading("hid.PMU tdie1#1")->celsius, 42);
    EXPECT_EQ(monitor.snapshot(clock.now()).reading("hid.PMU tdie1#2")->sensor.name, "SoC Die 3");
}

TEST_F(HardwareMonitorTest, ListsFansWithoutLimitsAndDropsAbsurdValues) {
    // Fan 1 has no speed and is skipped, yet the fan after it is still called "Fan 3", since the
    // name follows the index. Without limits of its own, a fan gets 0 as its lowest speed and its
    // current speed as its highest.
    smc.set({{"FNum", 3}, {"F0Ac", 1800}, {"F2Ac", 900}});
    HardwareMonitor monitor = makeMonitor();
    EXPECT_THAT(monitor.snapshot(clock.now()).fans,
                ElementsAre(FanStatus{0, "Fan 1", 1800, 0, 1800, {}, false, false, true},
                            FanStatus{2, "Fan 3", 900, 0, 900, {}, false, false, true}));
    // The speeds are still there, but a count of 11 is not believed, so no fan is listed.
    smc.set({{"FNum", 11}});
    EXPECT_THAT(monitor.snapshot(clock.now()).fans, IsEmpty());

    // NAN is a float, and the list needs one type throughout, hence the conversion. Only 0.5 lies
    // within the limits; 0 and 1000 are both out.
    for (const double watts : {0.0, 0.5, 1000.0, double{NAN}}) {
        smc.set({{"PSTR", watts}});
        EXPECT_EQ(monitor.snapshot(clock.now()).systemPower.has_value(), watts == 0.5) << watts;
    }
}

TEST_F(HardwareMonitorTest, ReadsTheBatteryEveryFiveSecondsSinceBootOrWhenTold) {
    mac.reset(SimulatedModel::laptop);
    HardwareMonitor monitor = makeMonitor();
    // Moves the clock first and then takes a snapshot, so the delays of successive calls add up:
    // 4.9 s and 0.1 s make the five seconds after which the battery is read again.
    const auto isPluggedInAfter = [&](Seconds delay) {
        clock.advance(delay);
        return monitor.snapshot(clock.now()).battery->isPluggedIn;
    };
    EXPECT_TRUE(isPluggedInAfter(0s));
    mac.set("power=battery");
    // Set back, as a user or a time server may, the date would keep the battery for an hour.
    clock.setDate(clock.now() - 1h);
    EXPECT_TRUE(isPluggedInAfter(4.9s));
    EXPECT_FALSE(isPluggedInAfter(0.1s));
    mac.set("power=adapter");
    // No time has passed since the last reading, so only this call can make the next snapshot see
    // the adapter.
    monitor.invalidateBattery();
    EXPECT_TRUE(isPluggedInAfter(0s));
}

TEST_F(HardwareMonitorTest, KeepsTheBatteryForFiveSecondsFromWhenItWasReadButNeverOneThatWasSilentOrReadBeforeASleep) {
    struct Registry final : DeviceRegistry {
        PropertyDictionary battery;
        // Counts the readings, which is how the test tells a kept battery from one read again: the
        // snapshots themselves look alike.
        int asks = 0;
        std::optional<PropertyDictionary> properties(std::string_view) override {
            ++asks;
            return battery;
        }
    };
    const struct {
        const char* name;
        /// How long before it was read, as the registry tells; nothing where the registry does not.
        std::optional<Seconds> readBefore;
        bool isResponding;
        std::function<void(ManualClock&, HardwareMonitor&)> meanwhile;
        // Readings expected by the end, the first snapshot's included: 1 means that the second
        // snapshot used the kept battery.
        int asks;
    } cases[] = {
        {"read just now", 0s, true, [](ManualClock& clock, HardwareMonitor&) { clock.advance(4.9s); }, 1},
        {"read five seconds ago", 0s, true, [](ManualClock& clock, HardwareMonitor&) { clock.advance(5s); }, 2},
        {"kept by the registry for 58 s", 58s, true, [](ManualClock& clock, HardwareMonitor&) { clock.advance(1s); },
         2},
        {"not told when", std::nullopt, true, [](ManualClock& clock, HardwareMonitor&) { clock.advance(4.9s); }, 1},
        {"not responding", 0s, false, [](ManualClock& clock, HardwareMonitor&) { clock.advance(1s); }, 2},
        {"read before a sleep", 0s, true, [](ManualClock& clock, HardwareMonitor&) { clock.sleep(1s); }, 2},
        {"read before it was to be read afresh", 0s, true,
         [](ManualClock& clock, HardwareMonitor& monitor) {
             // The snapshot after the invalidation asks a second time, but the registry still
             // gives the old time of reading, one second before the invalidation. Such a battery
             // is not kept, so the last snapshot asks a third time.
             clock.advance(1s);
             monitor.invalidateBattery();
             (void)monitor.snapshot(clock.now());
             clock.advance(1s);
         },
         3},
    };
    for (const auto& [name, readBefore, isResponding, meanwhile, asks] : cases) {
        SCOPED_TRACE(name);
        Registry registry;
        registry.battery = {{"DesignCapacity", std::int64_t{5000}}};
        // Told as a date. At 58 s the battery is past its five seconds when it first arrives, so
        // the next snapshot asks again after only one second.
        if (readBefore)
            registry.battery["UpdateTime"] = unixSeconds(clock.now() - *readBefore);
        if (!isResponding)
            registry.battery[std::string(batteryNotRespondingKey)] = true;
        const Hardware rest = mac.hardware();
        // A new monitor and registry for each case, so nothing kept carries over; only the clock
        // runs on.
        HardwareMonitor monitor({smc, rest.hid, registry, rest.thermalPressure, rest.facts}, clock);
        EXPECT_TRUE(monitor.snapshot(clock.now()).battery);
        meanwhile(clock, monitor);
        EXPECT_TRUE(monitor.snapshot(clock.now()).battery);
        EXPECT_EQ(registry.asks, asks);
    }
}

} // namespace
} // namespace kelvra
