#include "KelvraCore/insights/CSVLogger.h"
#include "KelvraCore/monitoring/BatteryReader.h"
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/common/SystemClock.h"
#include "platform/linux/BatteryRegistry.h"
#include "platform/linux/HwmonChip.h"
#include "platform/linux/HwmonSMC.h"
#include "platform/linux/LinuxHardware.h"
#include "platform/linux/ReadingAges.h"
#include "platform/linux/SupplyList.h"
#include "platform/linux/SysfsPowerSupply.h"
#include "platform/linux/ThermalZones.h"
#include "smc/FanControlSession.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"
#include "support/Numbers.h"
#include "support/SerialQueue.h"
#include "support/Text.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/platform/linux/FakeSystem.h"
#include "tests/platform/linux/SlowDriver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <sys/socket.h>

namespace kelvra {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Key;
using testing::Not;

const Path supplies = "sys/class/power_supply";

Attributes adapter(const char* online) {
    return {{"type", "Mains"}, {"online", online}};
}

/// A laptop's battery as drivers/acpi/battery.c gives it, in energy.
Attributes acpiBattery(const char* status, const char* power) {
    return {{"type", "Battery"},
            {"status", status},
            {"present", "1"},
            {"cycle_count", "102"},
            {"voltage_min_design", "11460000"},
            {"voltage_now", "11900000"},
            {"power_now", power},
            {"energy_full_design", "72000000"},
            {"energy_full", "68000000"},
            {"energy_now", "45000000"},
            {"capacity", "66"}};
}

/// The supplies of a machine, read through a driver that answers when the test says.
struct SlowSupplies {
    [[nodiscard]] PropertyDictionary properties() {
        auto properties = registry.properties(batteryServiceClass);
        EXPECT_TRUE(properties) << "a battery is there, so there is never none";
        return properties.value_or(PropertyDictionary{});
    }

    /// Lets the reads that wait answer, and waits until no read of a held file is under way.
    void answer() {
        driver.answer();
        EXPECT_TRUE(eventually([&] { return driver.waitingReads() == 0; }));
    }

    /// As `properties`, from a call that asked the held battery afresh: right after `answer`, the first call may still
    /// find its reader storing what came, and then asks nothing; another one at the same time stands for it.
    [[nodiscard]] PropertyDictionary freshProperties() {
        const int readsBefore = driver.heldReads();
        PropertyDictionary properties;
        EXPECT_TRUE(eventually([&] {
            properties = this->properties();
            return eventually([&] { return driver.heldReads() > readsBefore; }, 100ms);
        }));
        return properties;
    }

    const FakeSystem system;
    SlowDriver driver{system.root()};
    ManualClock clock;
    BatteryRegistry registry{driver.root(), clock};
};

bool has(const PropertyDictionary& properties, const char* key) {
    return properties.contains(key);
}

bool isNotResponding(const PropertyDictionary& properties) {
    const bool* const value = findProperty<bool>(properties, batteryNotRespondingKey);
    return value && *value;
}

TEST(SlowBattery, IsNotRespondingUntilItFirstAnswersAndIsThenShownForAsLongAsItAnswers) {
    // A controller that takes six seconds a read, asked every five seconds.
    SlowSupplies machine;
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    // The last of its attributes that is read, so that what comes is stored at once.
    machine.driver.hold(supplies / "BAT0/energy_now");
    std::optional<Instant> asked;
    bool hasAnswered = false;
    for (Seconds time = 0s; time <= 60s; time += 5s) {
        if (time > 0s)
            machine.clock.advance(5s);
        if (asked && machine.clock.uptime() - *asked >= 6s) {
            machine.answer();
            asked.reset();
        }
        // Without a read under way, the battery is asked afresh.
        const PropertyDictionary properties = asked ? machine.properties() : machine.freshProperties();
        asked = asked.value_or(machine.clock.uptime());
        EXPECT_EQ(properties.at("ExternalConnected"), Property(false)) << "nor is it on wall power";
        hasAnswered = hasAnswered || has(properties, "DesignCapacity");
        EXPECT_EQ(isNotResponding(properties), !hasAnswered) << time.count();
        EXPECT_EQ(has(properties, "TimeRemaining"), hasAnswered) << time.count();
    }
    EXPECT_TRUE(hasAnswered);
}

TEST(SlowBattery, TellsWhenWhatItGivesWasRead) {
    SlowSupplies machine;
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    machine.driver.hold(supplies / "BAT0/energy_now");
    EXPECT_FALSE(has(machine.freshProperties(), "UpdateTime")) << "nothing has been read";
    machine.clock.advance(2s);
    machine.answer();
    machine.clock.advance(50s);
    const PropertyDictionary properties = machine.freshProperties();
    const double* const updated = findProperty<double>(properties, "UpdateTime");
    ASSERT_TRUE(updated);
    EXPECT_NEAR(*updated, unixSeconds(machine.clock.now()) - 52, 1e-3);
    machine.answer();
}

TEST(SlowBattery, NothingOfSeveralBatteriesTogetherIsKnownUnlessEachIsKnown) {
    enum class Second { known, chargeUnknown, silent };
    const struct {
        Second second;
        bool hasCharge;
        bool isNotResponding;
    } cases[] = {
        {Second::known, true, false},
        {Second::chargeUnknown, false, false},
        {Second::silent, false, true},
    };
    for (const auto& [second, hasCharge, isSilent] : cases) {
        SCOPED_TRACE(static_cast<int>(second));
        SlowSupplies machine;
        machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
        machine.system.addSupply("BAT1", acpiBattery("Discharging", "4000000"));
        // As drivers/acpi/battery.c does when the controller reports the charge unknown.
        if (second == Second::chargeUnknown)
            for (const char* file : {"BAT1/energy_now", "BAT1/capacity"})
                machine.driver.fail(supplies / file, ENODEV);
        if (second == Second::silent)
            machine.driver.hold(supplies / "BAT1/present");

        const PropertyDictionary properties = machine.properties();
        EXPECT_EQ(has(properties, "AppleRawCurrentCapacity"), hasCharge);
        EXPECT_EQ(has(properties, "TimeRemaining"), hasCharge);
        EXPECT_EQ(has(properties, "DesignCapacity"), !isSilent);
        EXPECT_EQ(isNotResponding(properties), isSilent);
        const auto* each = findProperty<PropertyDictionary>(properties, "Batteries");
        ASSERT_TRUE(each);
        EXPECT_THAT(*each, Contains(Key("BAT0")));
        const auto* part = findProperty<PropertyDictionary>(*each, "BAT1");
        ASSERT_TRUE(part);
        EXPECT_EQ(isNotResponding(*part), isSilent);
        EXPECT_EQ(has(*part, "AppleRawCurrentCapacity"), second == Second::known);
    }

    // One battery alone, whose charge the kernel cannot tell, has neither a charge nor a time.
    SlowSupplies machine;
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    for (const char* file : {"BAT0/energy_now", "BAT0/capacity"})
        machine.driver.fail(supplies / file, ENODEV);
    const PropertyDictionary properties = machine.properties();
    EXPECT_TRUE(has(properties, "DesignCapacity"));
    EXPECT_FALSE(has(properties, "AppleRawCurrentCapacity"));
    EXPECT_FALSE(has(properties, "TimeRemaining"));
}

TEST(SlowBattery, ABatteryAnswerFromBeforeThePowerSourceChangedGivesNoFlowOrTime) {
    // The adapter answers at once; the battery two seconds after each question.
    SlowSupplies machine;
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    machine.driver.hold(supplies / "BAT0/energy_now");
    EXPECT_TRUE(isNotResponding(machine.freshProperties()));
    machine.clock.advance(2s);
    machine.answer();

    const struct {
        const char* online;
        const char* status;
        const char* power;
        bool isCharging;
        const char* time;
    } changes[] = {{"1", "Charging", "20000000", true, "AvgTimeToFull"},
                   {"0", "Discharging", "8500000", false, "TimeRemaining"}};
    for (const auto& [online, status, power, isCharging, time] : changes) {
        SCOPED_TRACE(status);
        // The battery has answered afresh before the change.
        machine.clock.advance(3s);
        EXPECT_FALSE(isNotResponding(machine.freshProperties()));
        machine.answer();

        machine.system.addSupply("AC", adapter(online));
        machine.system.addSupply("BAT0", acpiBattery(status, power));
        machine.clock.advance(5s);
        const PropertyDictionary meanwhile = machine.freshProperties();
        EXPECT_EQ(*findProperty<bool>(meanwhile, "ExternalConnected"), std::string_view(online) == "1");
        EXPECT_FALSE(*findProperty<bool>(meanwhile, "IsCharging"));
        for (const char* key : {"Amperage", "AvgTimeToFull", "TimeRemaining"})
            EXPECT_FALSE(has(meanwhile, key)) << key;

        machine.clock.advance(2s);
        machine.answer();
        machine.clock.advance(3s);
        const PropertyDictionary afterwards = machine.freshProperties();
        EXPECT_EQ(*findProperty<bool>(afterwards, "IsCharging"), isCharging);
        EXPECT_TRUE(has(afterwards, "Amperage"));
        EXPECT_TRUE(has(afterwards, time));
    }
}

TEST(SlowBattery, AMousesBatteryIsReadOnceAndASupplyThatRegistersAgainIsReadAfresh) {
    SlowSupplies machine;
    machine.system.addSupply("hid-00:1f:20:5a:3c:71-battery", {{"type", "Battery"},
                                                               {"scope", "Device"},
                                                               {"status", "Discharging"},
                                                               {"capacity", "40"},
                                                               {"model_name", "MX Master 3"}});
    machine.driver.hold(supplies / "hid-00:1f:20:5a:3c:71-battery/status");
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    for (int round = 0; round < 3; ++round) {
        const auto properties = machine.registry.properties(batteryServiceClass);
        ASSERT_TRUE(properties);
        machine.answer();
        machine.clock.advance(5s);
    }
    EXPECT_EQ(machine.driver.heldReads(), 1);

    // After a swap, the battery reports in charge.
    std::filesystem::remove_all(machine.system.root() / supplies / "BAT0");
    machine.system.addSupply("BAT0", {{"type", "Battery"},
                                      {"status", "Discharging"},
                                      {"present", "1"},
                                      {"voltage_now", "12000000"},
                                      {"current_now", "700000"},
                                      {"charge_full_design", "6200000"},
                                      {"charge_full", "5900000"},
                                      {"charge_now", "3900000"}});
    const PropertyDictionary properties = machine.properties();
    EXPECT_EQ(properties.at("DesignCapacity"), Property(std::int64_t{6200}));
    EXPECT_EQ(properties.at("AppleRawCurrentCapacity"), Property(std::int64_t{3900}));
}

bool isTrue(const PropertyDictionary& properties, const char* key) {
    const bool* const value = findProperty<bool>(properties, key);
    return value && *value;
}

TEST(SlowBattery, TheSourceAndTheBatteryAgreeWhileTheAdapterIsSlowToTellAChange) {
    // The adapter's _PSR is evaluated at every read, behind a busy controller; the battery answers at once.
    SlowSupplies machine;
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    machine.driver.hold(supplies / "AC/online");
    (void)machine.properties();
    machine.answer();

    const struct {
        const char* online;
        const char* status;
        const char* power;
    } changes[] = {{"1", "Charging", "20000000"}, {"0", "Discharging", "8500000"}, {"1", "Charging", "20000000"}};
    for (const auto& [online, status, power] : changes) {
        SCOPED_TRACE(status);
        const bool isPlugged = std::string_view(online) == "1";
        machine.clock.advance(1s);
        machine.system.addSupply("AC", adapter(online));
        machine.system.addSupply("BAT0", acpiBattery(status, power));
        // Each round, the adapter's read that the round before began answers late, and another one begins.
        for (int round = 0; round < 3; ++round) {
            machine.clock.advance(1s);
            const PropertyDictionary properties = machine.properties();
            EXPECT_EQ(isTrue(properties, "ExternalConnected"), isPlugged) << round;
            EXPECT_EQ(isTrue(properties, "IsCharging"), isPlugged) << round;
            EXPECT_TRUE(has(properties, "Amperage")) << round;
            machine.answer();
        }
    }
}

TEST(SlowBattery, AnAdapterAnswerReadAlongsideABatteryThatTurnsDoesNotDecide) {
    // Both are slow, and both reads that were asked together are under way while the adapter is plugged in: the
    // adapter's read has found it still unplugged, and the battery's finds it charging.
    SlowSupplies machine;
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    machine.driver.hold(supplies / "AC/online");
    // The first of its attributes that is read, so that all that it answers is read once the test lets it.
    machine.driver.hold(supplies / "BAT0/present");
    // Each reader may come to its held file some time after the registry asked it, as on a loaded machine.
    const auto bothWait = [&] { return eventually([&] { return machine.driver.waitingReads() == 2; }); };
    (void)machine.properties();
    ASSERT_TRUE(bothWait());
    machine.answer();
    machine.clock.advance(1s);
    // The battery's reader may still be reading the rest of what the first question asked, and is then asked again
    // only by a later call.
    PropertyDictionary unplugged;
    ASSERT_TRUE(eventually([&] {
        unplugged = machine.properties();
        return machine.driver.waitingReads() == 2;
    }));
    EXPECT_FALSE(isTrue(unplugged, "ExternalConnected"));
    machine.system.addSupply("BAT0", acpiBattery("Charging", "20000000"));
    machine.answer();
    // Nothing tells when the battery's reader has read the rest of its attributes, which a loaded machine, as under
    // the thread sanitizer, may take longer than the registry's wait to do.
    std::this_thread::sleep_for(1s);
    machine.system.addSupply("AC", adapter("1"));

    for (int round = 0; round < 2; ++round) {
        machine.clock.advance(1s);
        const PropertyDictionary properties = machine.freshProperties();
        EXPECT_TRUE(isTrue(properties, "ExternalConnected")) << round;
        EXPECT_TRUE(isTrue(properties, "IsCharging")) << round;
        machine.answer();
    }
}

TEST(SlowBattery, APartWithoutACurrentFlowLeavesTheFlowAndTheTimeOfTheWholeUnknown) {
    // Two batteries draining 8.5 W each from 34 Wh each: 17 W and 4 hours together. The second one's controller
    // answers two seconds after each question; the adapter and the first battery at once.
    SlowSupplies machine;
    const auto draining = [](const char* status, const char* power) {
        Attributes battery = acpiBattery(status, power);
        battery["energy_now"] = "34000000";
        return battery;
    };
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", draining("Discharging", "8500000"));
    machine.system.addSupply("BAT1", draining("Discharging", "8500000"));
    machine.driver.hold(supplies / "BAT1/energy_now");
    (void)machine.freshProperties();
    machine.clock.advance(2s);
    machine.answer();
    machine.clock.advance(3s);
    const PropertyDictionary before = machine.freshProperties();
    EXPECT_EQ(before.at("Amperage"), Property(std::int64_t{-roundedToInteger(17e6 / 11900)}));
    EXPECT_EQ(before.at("TimeRemaining"), Property(std::int64_t{240}));
    machine.answer();

    const struct {
        const char* online;
        const char* status;
        const char* power;
        const char* time;
    } changes[] = {{"1", "Charging", "20000000", "AvgTimeToFull"}, {"0", "Discharging", "8500000", "TimeRemaining"}};
    for (const auto& [online, status, power, time] : changes) {
        SCOPED_TRACE(status);
        machine.system.addSupply("AC", adapter(online));
        machine.system.addSupply("BAT0", draining(status, power));
        machine.system.addSupply("BAT1", draining(status, power));
        machine.clock.advance(5s);
        const PropertyDictionary meanwhile = machine.freshProperties();
        for (const char* key : {"Amperage", "AvgTimeToFull", "TimeRemaining"})
            EXPECT_FALSE(has(meanwhile, key)) << key;
        machine.clock.advance(2s);
        machine.answer();
        machine.clock.advance(3s);
        const PropertyDictionary afterwards = machine.freshProperties();
        EXPECT_TRUE(has(afterwards, "Amperage"));
        EXPECT_TRUE(has(afterwards, time));
        machine.answer();
    }

    // When neither part's answer is from after the change, nothing flows that the kernel told of.
    machine.driver.hold(supplies / "BAT0/energy_now");
    machine.clock.advance(5s);
    (void)machine.freshProperties();
    machine.system.addSupply("AC", adapter("1"));
    machine.clock.advance(1s);
    const PropertyDictionary stale = machine.properties();
    EXPECT_TRUE(isTrue(stale, "ExternalConnected"));
    EXPECT_FALSE(has(stale, "Amperage"));
    machine.answer();
}

TEST(SlowBattery, ABatteryThatDoesNotKnowItsDesignCapacityIsStillTheBattery) {
    // drivers/acpi/battery.c fails the design capacity with ENODEV where the firmware gives it as 0 or unknown.
    for (const char* design : {"energy_full_design", "charge_full_design"}) {
        SCOPED_TRACE(design);
        SlowSupplies machine;
        machine.system.addSupply("AC", adapter("0"));
        Attributes battery = acpiBattery("Discharging", "8500000");
        if (std::string_view(design) == "charge_full_design")
            battery = {{"type", "Battery"},         {"status", "Discharging"}, {"present", "1"},
                       {"voltage_now", "11900000"}, {"current_now", "714286"}, {"charge_full_design", "0"},
                       {"charge_full", "5714286"},  {"charge_now", "3781513"}};
        machine.system.addSupply("BAT0", battery);
        machine.driver.fail(supplies / "BAT0" / design, ENODEV);
        const auto info = BatteryReader::parse(machine.properties());
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->isResponding);
        EXPECT_EQ(info->designCapacity, std::nullopt);
        EXPECT_EQ(info->health(), std::nullopt);
        EXPECT_NEAR(info->charge.value(), 45.0 / 68, 1e-3);
        EXPECT_NEAR(info->power().value(), -8.5, 0.01);
        EXPECT_EQ(info->minutesRemaining, roundedToInteger(45.0 / 8.5 * 60));
    }
}

TEST(SlowBattery, ASilentBatteryIsTheBatteryAndTheAdaptersWordDecidesTheSource) {
    // As drivers/acpi/battery.c lists a battery whose full and design capacities are both unknown: no capacity at all.
    const Attributes brokenCapacities{
        {"type", "Battery"},         {"status", "Discharging"}, {"present", "1"},
        {"technology", "Li-ion"},    {"cycle_count", "0"},      {"voltage_min_design", "11400000"},
        {"voltage_now", "12100000"}, {"current_now", "650000"}, {"charge_now", "3100000"},
        {"model_name", "5B10W13930"}};
    const FakeSystem system;
    system.addSupply("AC", adapter("0"));
    system.addSupply("BAT0", brokenCapacities);
    SlowDriver driver(system.root());
    driver.hold(supplies / "BAT0/status");
    driver.hold(supplies / "BAT0/present");
    ManualClock clock;
    SupplyList source(driver.root(), clock, {"present", "online", "status"}, readingAges::supplyAgeLimit);
    source.refresh();
    EXPECT_EQ(source.isOnBattery(), true);
    EXPECT_THAT(source.silentBatteries(), ElementsAre("BAT0"));

    BatteryRegistry registry(driver.root(), clock);
    const auto properties = registry.properties(batteryServiceClass);
    ASSERT_TRUE(properties) << "a battery that has not answered is not wall power";
    EXPECT_TRUE(isNotResponding(*properties));
    EXPECT_FALSE(isTrue(*properties, "ExternalConnected"));
    driver.answer();
}

TEST(SlowBattery, TimesAndCapacitiesAreWorkedOutInTheKernelsOwnUnits) {
    // energy_now fails, so the charge is the capacity's share of energy_full: 64 % of 47.1 Wh at 6.8 W. The gauge
    // reckons at its design voltage of 11.4 V, and the battery gives 12.9 V now.
    SlowSupplies machine;
    machine.system.addSupply("AC", adapter("0"));
    machine.system.addSupply("BAT0", {{"type", "Battery"},
                                      {"status", "Discharging"},
                                      {"present", "1"},
                                      {"voltage_min_design", "11400000"},
                                      {"voltage_now", "12900000"},
                                      {"power_now", "6800000"},
                                      {"energy_full_design", "50000000"},
                                      {"energy_full", "47100000"},
                                      {"energy_now", "30144000"},
                                      {"capacity", "64"}});
    machine.driver.fail(supplies / "BAT0/energy_now", ENODEV);
    const PropertyDictionary properties = machine.properties();
    EXPECT_EQ(properties.at("TimeRemaining"), Property(std::int64_t{roundedToInteger(0.64 * 47.1 / 6.8 * 60)}));
    // A mAh holds 11.4 mWh at the design voltage, for every capacity alike.
    EXPECT_EQ(properties.at("DesignCapacity"), Property(std::int64_t{roundedToInteger(50e6 / 11400)}));
    EXPECT_EQ(properties.at("AppleRawMaxCapacity"), Property(std::int64_t{roundedToInteger(47.1e6 / 11400)}));
    EXPECT_EQ(properties.at("AppleRawCurrentCapacity"),
              Property(std::int64_t{roundedToInteger(0.64 * 47.1e6 / 11400)}));
    // The current flows at the present voltage.
    const auto info = BatteryReader::parse(properties);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->power().value(), -6.8, 0.01);
}

TEST(SlowPowerSource, RetriesAHeldUpBatteryOnTimeThoughOtherDevicesSendEventsAllTheTime) {
    using namespace std::string_view_literals;
    const FakeSystem system;
    system.addSupply("BAT0", acpiBattery("Discharging", "8500000"));
    SlowDriver driver(system.root());
    driver.hold(supplies / "BAT0/present");
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    const FileDescriptor kernel(ends[0]);
    SystemClock clock;
    SerialQueue mainQueue("main");
    std::optional<SysfsPowerSupply> supply;
    mainQueue.runAndWait([&] { supply.emplace(driver.root(), clock, FileDescriptor(ends[1]), mainQueue); });
    const auto type = [&] {
        std::optional<std::string> type;
        mainQueue.runAndWait([&] { type = supply->providingType(); });
        return type;
    };

    // Its first answer comes two seconds late, and a USB device sends an event every half second meanwhile.
    std::jthread usb([&](const std::stop_token& stop) {
        for (int event = 0; !stop.stop_requested(); ++event) {
            if (event == 4)
                driver.answer();
            EXPECT_TRUE(writeAll(kernel.get(), "change@/devices/usb1\0ACTION=change\0SUBSYSTEM=usb\0"sv));
            std::this_thread::sleep_for(500ms);
        }
    });
    EXPECT_EQ(type(), std::nullopt) << "a battery that has not answered is not wall power";
    EXPECT_TRUE(eventually([&] { return type() == "Battery Power"; }, 8s));
    usb.request_stop();
    usb.join();
    mainQueue.runAndWait([&] { supply.reset(); });
}

/// Calls `read` once a round, as the monitor does at each refresh interval, with a driver whose every read takes a
/// little longer than the reader waits, and answers each read before the next round. Each round is as far from the one
/// before as the interval and the round itself. Returns how many rounds gave a value, counting only those that found
/// the read before answered and asked afresh: a round that comes while the answer is still on its way asks nothing.
int roundsGivingAValue(SlowDriver& driver, ManualClock& clock, Seconds interval, const std::function<bool()>& read) {
    constexpr Seconds round = 300ms;
    constexpr int rounds = 6;
    const auto asksAfresh = [&](const std::function<bool()>& call, bool& isGiven) {
        const int readsBefore = driver.heldReads();
        isGiven = call();
        return eventually([&] { return driver.heldReads() > readsBefore; }, 500ms);
    };
    bool isGiven = false;
    bool askedBefore = asksAfresh(read, isGiven);
    EXPECT_FALSE(isGiven) << "nothing has answered yet";
    int given = 0;
    for (int index = 0; index < rounds; ++index) {
        driver.answer();
        EXPECT_TRUE(eventually([&] { return driver.waitingReads() == 0; }));
        // The driver counts a read as answered before the answer reaches the reader, which nothing tells; a moment
        // later it mostly has, and a round that still finds it on its way is left out of the count.
        std::this_thread::sleep_for(50ms);
        clock.advance(interval + round);
        const bool asks = asksAfresh(read, isGiven);
        if (askedBefore && asks) {
            EXPECT_TRUE(isGiven) << "round " << index;
            given += isGiven ? 1 : 0;
        }
        askedBefore = asks;
    }
    return given;
}

TEST(SlowHwmon, AReadingThatTakesLongerThanTheWaitIsShownAtEveryRefreshInterval) {
    for (const Seconds interval : {1s, 2s, 5s}) {
        SCOPED_TRACE(fmt::format("every {} s", interval.count()));
        {
            const FakeSystem system;
            system.addChip(0, "platform/applesmc.768",
                           {{"name", "applesmc"}, {"temp1_label", "TC0P"}, {"temp1_input", "48000"}},
                           FakeSystem::Layout::withDevice);
            SlowDriver driver(system.root());
            driver.hold("sys/devices/platform/applesmc.768/temp1_input");
            ManualClock clock;
            const auto chips = HwmonChip::scan(driver.root(), clock);
            ASSERT_EQ(chips.size(), 1);
            EXPECT_GT(
                roundsGivingAValue(driver, clock, interval, [&] { return chips.front()->input("temp1") == 48000; }), 0);
        }
        {
            const FakeSystem system;
            system.set("sys/class/thermal/thermal_zone0", {{"type", "acpitz"},
                                                           {"temp", "96000"},
                                                           {"trip_point_0_type", "passive"},
                                                           {"trip_point_0_temp", "95000"}});
            SlowDriver driver(system.root());
            driver.hold("sys/class/thermal/thermal_zone0/temp");
            ManualClock clock;
            const ThermalZones zones(driver.root(), clock);
            EXPECT_GT(
                roundsGivingAValue(driver, clock, interval, [&] { return zones.state() == ThermalState::serious; }), 0);
        }
    }
}

TEST(SlowPowerSource, FollowsASlowAdapterToTheLastOfItsChanges) {
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        std::vector<const char*> onlines;
    } cases[] = {{"plug", {"1"}}, {"unplug", {"0"}}, {"quick plugging", {"1", "0", "1", "0", "1"}}};
    const auto typeFor = [](std::string_view online) { return online == "1" ? "AC Power" : "Battery Power"; };
    for (const auto& [name, onlines] : cases) {
        SCOPED_TRACE(name);
        // drivers/acpi/ac.c evaluates _PSR at every read of online, here behind a controller that answers once a
        // second; the battery answers at once, but tells of the change only later.
        const bool wasOnline = std::string_view(onlines.front()) == "0";
        const FakeSystem system;
        system.addSupply("AC", adapter(wasOnline ? "1" : "0"));
        system.addSupply("BAT0", acpiBattery(wasOnline ? "Charging" : "Discharging", "8500000"));
        SlowDriver driver(system.root());
        std::array<int, 2> ends{};
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends.data()), 0);
        const FileDescriptor kernel(ends[0]);
        SystemClock clock;
        SerialQueue mainQueue("main");
        std::optional<SysfsPowerSupply> supply;
        mainQueue.runAndWait([&] { supply.emplace(driver.root(), clock, FileDescriptor(ends[1]), mainQueue); });
        const auto type = [&] {
            std::optional<std::string> type;
            mainQueue.runAndWait([&] { type = supply->providingType(); });
            return type;
        };
        std::jthread controller([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                driver.answer();
                std::this_thread::sleep_for(1s);
            }
        });
        EXPECT_TRUE(eventually([&] { return type() == typeFor(wasOnline ? "1" : "0"); }, 5s));
        // Every supply has answered, so nothing is asked again until the kernel tells of a change.
        driver.hold(supplies / "AC/online");

        for (const char* online : onlines) {
            system.addSupply("AC", adapter(online));
            EXPECT_TRUE(writeAll(kernel.get(), "change@/devices/LNXSYSTM:00/LNXSYBUS:00/ACPI0003:00/power_supply/AC\0"
                                               "ACTION=change\0SUBSYSTEM=power_supply\0"sv));
            std::this_thread::sleep_for(300ms);
        }
        // The read that was under way at the last change answers within a second, and does not count; the one asked
        // after it answers a second later, and is taken within half a second.
        EXPECT_TRUE(eventually([&] { return type() == typeFor(onlines.back()); }, 3.5s));
        controller.request_stop();
        controller.join();
        mainQueue.runAndWait([&] { supply.reset(); });
    }
}

TEST(SlowHwmon, GivesAReadingForAsLongAsItsKindAllowsAndNothingFromBeforeASleep) {
    const struct {
        const char* name;
        const char* device;
        /// How old a reading may be, with a read that takes two seconds and a snapshot a second; none is given where
        /// that is 0.
        Seconds ageLimit;
    } cases[] = {
        // Asked every second, a reading is never a second old when the next one is asked for.
        {"coretemp", "platform/coretemp.0", 0s},
        // Asked every ten seconds, and shown throughout.
        {"nvme", "pci0/04.0/nvme/nvme0", 15s},
    };
    for (const auto& [name, device, ageLimit] : cases) {
        SCOPED_TRACE(name);
        const FakeSystem system;
        system.addChip(0, device, {{"name", name}, {"temp1_input", "45000"}});
        SlowDriver driver(system.root());
        const Path input = Path("sys/devices") / device / "hwmon/hwmon0/temp1_input";
        driver.hold(input);
        ManualClock clock;
        const auto chips = HwmonChip::scan(driver.root(), clock);
        ASSERT_EQ(chips.size(), 1);
        HwmonChip& chip = *chips.front();

        // Each answer tells when it was asked for: 30 °C and a degree for each second.
        std::optional<Instant> asked;
        std::vector<Seconds> ages;
        for (int second = 0; second <= 30; ++second) {
            if (second > 0)
                clock.advance(1s);
            const Instant now = clock.uptime();
            if (asked && now - *asked >= 2s) {
                system.set(input.parent_path(),
                           {{"temp1_input",
                             std::to_string(30000 + 1000 * roundedToInteger(asked->time_since_epoch().count()))}});
                driver.answer();
                ASSERT_TRUE(eventually([&] { return driver.waitingReads() == 0; }));
                // As in the rounds above, nothing tells when the answer has reached the reader.
                std::this_thread::sleep_for(50ms);
                asked.reset();
            }
            const int readsBefore = driver.heldReads();
            const auto millidegrees = chip.input("temp1");
            if (!asked && eventually([&] { return driver.heldReads() > readsBefore; }, 500ms))
                asked = now;
            if (millidegrees)
                ages.push_back(now - Instant(Seconds((*millidegrees - 30000) / 1000)));
        }
        if (ageLimit == 0s) {
            EXPECT_TRUE(ages.empty()) << "a read that takes longer than the interval is never current";
        } else {
            // Asked every ten seconds and answered two seconds later each time: shown from 2 s on, and what was asked
            // at the round before goes on being shown until the next answer comes.
            EXPECT_EQ(ages.size(), 29);
            EXPECT_LE(std::ranges::max(ages), ageLimit);
            EXPECT_GE(std::ranges::max(ages), 10s);
        }
    }

    // A read asked before a sleep that answers after it is not given.
    const FakeSystem system;
    system.addChip(0, "platform/coretemp.0", {{"name", "coretemp"}, {"temp1_input", "45000"}});
    SlowDriver driver(system.root());
    driver.hold("sys/devices/platform/coretemp.0/hwmon/hwmon0/temp1_input");
    ManualClock clock;
    const auto chips = HwmonChip::scan(driver.root(), clock);
    EXPECT_EQ(chips.front()->input("temp1"), std::nullopt);
    clock.sleep(2s);
    driver.answer();
    ASSERT_TRUE(eventually([&] { return driver.waitingReads() == 0; }));
    EXPECT_EQ(chips.front()->input("temp1"), std::nullopt) << "it was asked for before the sleep";
}

/// An Intel Mac's SMC as applesmc lays it out, with its two fans, read by the monitor through a driver whose reads of
/// one attribute answer only when the test says. The slow one is asked for in the same round as the others.
struct SlowMac {
    explicit SlowMac(const std::string& slowAttribute) {
        Attributes smc{{"name", "applesmc"},    {"temp1_label", "TC0D"},  {"temp1_input", "55000"},
                       {"temp2_label", "TC0P"}, {"temp2_input", "48000"}, {"temp3_label", "TCXC"},
                       {"temp3_input", "57000"}};
        addAppleSMCFans(smc);
        system.addChip(0, "platform/applesmc.768", smc, FakeSystem::Layout::withDevice);
        driver.hold(folder / slowAttribute);
        monitor.emplace(hardware.interfaces(), clock);
    }

    /// Sets each quick temperature and fan to a value of its own for this round.
    void change(int round) const {
        system.set(folder, {{"temp1_input", std::to_string(60000 + round * 1000)},
                            {"temp2_input", std::to_string(40000 + round * 1000)},
                            {"fan2_input", std::to_string(3000 + round)}});
    }

    const Path folder = "sys/devices/platform/applesmc.768";
    const FakeSystem system;
    SlowDriver driver{system.root()};
    ManualClock clock;
    LinuxHardware hardware{driver.root(), clock};
    std::optional<HardwareMonitor> monitor;
};

std::set<std::string> listedSensors(const HardwareSnapshot& snapshot) {
    std::set<std::string> ids;
    for (const SensorReading& reading : snapshot.readings)
        ids.insert(reading.sensor.id);
    for (const Sensor& sensor : snapshot.sensorsWithoutValue)
        EXPECT_TRUE(ids.insert(sensor.id).second) << sensor.id << " is listed once";
    return ids;
}

TEST(SlowSMC, EverySensorAndFanStaysListedAndTheQuickOnesAreAsFreshAsWithoutTheSlowOne) {
    const struct {
        const char* slow;
        Seconds readingTime;
    } attributes[] = {{"temp3_input", 1500ms}, {"temp3_input", 3s}, {"fan1_input", 400ms}, {"fan1_input", 3s}};
    for (const auto& [slow, readingTime] : attributes) {
        for (const Seconds interval : {1s, 2s, 5s}) {
            SCOPED_TRACE(fmt::format("{} at {} s a read, every {} s", slow, readingTime.count(), interval.count()));
            SlowMac mac(slow);
            std::optional<Instant> asked;
            bool hasAnswered = false;
            for (int round = 0; round < 8; ++round) {
                if (round > 0)
                    mac.clock.advance(interval);
                if (asked && mac.clock.uptime() - *asked >= readingTime) {
                    mac.driver.answer();
                    ASSERT_TRUE(eventually([&] { return mac.driver.waitingReads() == 0; }));
                    asked.reset();
                    hasAnswered = true;
                }
                mac.change(round);
                const int readsBefore = mac.driver.heldReads();
                const HardwareSnapshot snapshot = mac.monitor->snapshot(mac.clock.now());
                if (!asked && eventually([&] { return mac.driver.heldReads() > readsBefore; }, 100ms))
                    asked = mac.clock.uptime();
                EXPECT_EQ(listedSensors(snapshot), (std::set<std::string>{"smc.TC0D", "smc.TC0P", "smc.TCXC"}))
                    << "round " << round;
                EXPECT_EQ(snapshot.reading("smc.TC0D").value_or(SensorReading{}).celsius, 60 + round);
                EXPECT_EQ(snapshot.reading("smc.TC0P").value_or(SensorReading{}).celsius, 40 + round);
                const bool isFanSlow = std::string_view(slow) == "fan1_input";
                if (!isFanSlow && readingTime >= interval) {
                    EXPECT_FALSE(snapshot.reading("smc.TCXC")) << "a reading that takes longer than the interval is "
                                                                  "never current";
                }
                if (round == 0)
                    continue;
                // The first round held up what came after the slow one; from the second on, nothing does.
                ASSERT_EQ(snapshot.fans.size(), 2) << "round " << round;
                EXPECT_EQ(snapshot.fans.back().currentRPM, 3000 + round);
                EXPECT_FALSE(snapshot.fans.back().isLate);
                EXPECT_EQ(snapshot.fans.front().isLate, isFanSlow && (readingTime >= interval || !hasAnswered))
                    << "round " << round;
            }
        }
    }
}

TEST(SlowSMC, DrivesAFanWhoseSpeedIsSlowToReadWithFewWritesAndNoFalseFault) {
    // For twenty seconds the helper sets the first fan's target once a second, and the monitor reads the fans after
    // each command, while each read of the fan's speed takes that long, or is never answered.
    const struct {
        const char* name;
        std::optional<Seconds> readingTime;
    } speeds[] = {{"0.4 s a read", 400ms}, {"0.6 s a read", 600ms}, {"stuck", std::nullopt}};
    constexpr Seconds step = 200ms;
    constexpr int stepsPerCommand = 5;
    constexpr int commands = 20;
    for (const auto& [name, readingTime] : speeds) {
        SCOPED_TRACE(name);
        SlowMac mac("fan1_input");
        HwmonSMC helperSMC(mac.driver.root(), mac.clock, SMCDevice::Access::privileged);
        SMCConnection connection(helperSMC);
        FanControlSession session(SMCFanControl(connection, mac.clock), 20s);
        const auto content = [&](const char* attribute) {
            return std::string(trimmed(readFile(mac.system.root() / mac.folder / attribute).value_or("")));
        };

        std::optional<Instant> asked;
        std::vector<std::string> failures;
        int answers = 0;
        for (int tick = 0; tick < commands * stepsPerCommand; ++tick) {
            if (tick > 0)
                mac.clock.advance(step);
            if (asked && readingTime && mac.clock.uptime() - *asked >= *readingTime) {
                mac.driver.answer();
                ASSERT_TRUE(eventually([&] { return mac.driver.waitingReads() == 0; }));
                asked.reset();
                ++answers;
            }
            EXPECT_EQ(session.checkWatchdog(mac.clock.uptime()), FanControlSession::WatchdogOutcome::idle);
            if (tick % stepsPerCommand != 0)
                continue;
            const int target = 3000 + tick;
            try {
                session.setTarget(target, 0, mac.clock.uptime());
            } catch (const SMCError& error) {
                failures.emplace_back(error.what());
            }
            const int readsBefore = mac.driver.heldReads();
            const HardwareSnapshot snapshot = mac.monitor->snapshot(mac.clock.now());
            if (!asked && eventually([&] { return mac.driver.heldReads() > readsBefore; }, 100ms))
                asked = mac.clock.uptime();
            // The monitor's first round is held up by the slow speed until it is found slow, and may then lack what it
            // would have read after it; from the second on, nothing waits for it.
            if (tick == 0)
                continue;
            ASSERT_EQ(snapshot.fans.size(), 2) << tick / stepsPerCommand << " s";
            EXPECT_TRUE(snapshot.fans.front().isManual) << tick / stepsPerCommand << " s";
            EXPECT_EQ(snapshot.fans.front().targetRPM, target) << tick / stepsPerCommand << " s";
            EXPECT_FALSE(snapshot.fans.back().isManual);
        }
        EXPECT_THAT(failures, testing::IsEmpty()) << "a write needs no reading of the speed";
        EXPECT_GE(mac.driver.heldReads(), 1) << "the speed was asked for while the fan was driven";
        EXPECT_EQ(answers > 0, readingTime.has_value());
        EXPECT_TRUE(session.isControlling());
        EXPECT_EQ(content("fan1_manual"), "1");
        EXPECT_EQ(content("fan1_output"), std::to_string(3000 + (commands - 1) * stepsPerCommand));
        // Steady driving takes the fan once and writes each new target once: at most one write a second.
        const int modeWrites = mac.driver.writes(mac.folder / "fan1_manual");
        EXPECT_EQ(modeWrites, 1);
        EXPECT_LE(mac.driver.writes(mac.folder / "fan1_output"), commands);
        EXPECT_EQ(mac.driver.writes(mac.folder / "fan2_manual") + mac.driver.writes(mac.folder / "fan2_output"), 0);

        // The fans go back to the system with one write, however the speed answers.
        EXPECT_NO_THROW(session.restore());
        EXPECT_EQ(content("fan1_manual"), "0");
        EXPECT_EQ(mac.driver.writes(mac.folder / "fan1_manual"), modeWrites + 1);
        EXPECT_FALSE(session.isControlling());
    }
}

TEST(SlowDrive, KeepsItsRowItsNameAndItsColumnWhileItIsLate) {
    // An NVMe drive that takes three seconds a read, beside a SATA drive that answers at once.
    const FakeSystem system;
    system.addChip(0, "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0",
                   {{"name", "drivetemp"}, {"temp1_input", "31000"}});
    const Path nvme = system.addChip(1, "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0",
                                     {{"name", "nvme"}, {"temp1_label", "Composite"}, {"temp1_input", "38850"}});
    SlowDriver driver(system.root());
    driver.hold(nvme.lexically_relative(system.root()) / "temp1_input");
    ManualClock clock;
    LinuxHardware hardware(driver.root(), clock);
    HardwareMonitor monitor(hardware.interfaces(), clock);
    const TemporaryFolder logs;
    CSVLogger logger(logs.path());

    std::optional<Instant> asked;
    std::map<std::string, std::string> names;
    int valuesOfTheSlowDrive = 0;
    for (int second = 0; second <= 45; ++second) {
        if (second > 0)
            clock.advance(1s);
        if (asked && clock.uptime() - *asked >= 3s) {
            driver.answer();
            ASSERT_TRUE(eventually([&] { return driver.waitingReads() == 0; }));
            asked.reset();
        }
        const int readsBefore = driver.heldReads();
        const HardwareSnapshot snapshot = monitor.snapshot(clock.now());
        if (!asked && eventually([&] { return driver.heldReads() > readsBefore; }, 100ms))
            asked = clock.uptime();
        logger.append(snapshot);

        std::map<std::string, std::string> listed;
        for (const SensorReading& reading : snapshot.readings)
            listed.emplace(reading.sensor.id, reading.sensor.name);
        for (const Sensor& sensor : snapshot.sensorsWithoutValue)
            listed.emplace(sensor.id, sensor.name);
        if (names.empty())
            names = listed;
        EXPECT_EQ(listed, names) << second << " s";
        EXPECT_EQ(snapshot.reading("smc.TH00").value_or(SensorReading{}).celsius, 31) << second << " s";
        valuesOfTheSlowDrive += snapshot.reading("smc.TH01") ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 2);
    EXPECT_NE(names["smc.TH00"], names["smc.TH01"]);
    EXPECT_GE(valuesOfTheSlowDrive, 30) << "it is shown from its first answer on";

    std::vector<std::string> headers;
    for (const auto& entry : std::filesystem::directory_iterator(logs.path())) {
        const std::string log = readFile(entry.path()).value_or("");
        for (const std::string_view line : split(log, '\n'))
            if (line.starts_with("time"))
                headers.emplace_back(line);
    }
    EXPECT_EQ(headers.size(), 1) << "the column of the late drive is there from the start";
}

} // namespace
} // namespace kelvra
