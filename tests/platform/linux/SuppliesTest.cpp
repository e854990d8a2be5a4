#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/linux/LinuxHardware.h"
#include "platform/linux/SysfsPowerSupply.h"
#include "support/SerialQueue.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/platform/linux/FakeSystem.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace kelvra {
namespace {

const Attributes mouse{
    {"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"charge_full_design", "500000"}};

Attributes adapter(const char* online) {
    return {{"type", "Mains"}, {"online", online}, {"input_power_limit", "96000000"}};
}

Attributes battery(const char* status) {
    return {{"type", "Battery"}, {"status", status}};
}

std::optional<BatteryInfo> batteryOf(const FakeSystem& system) {
    ManualClock clock;
    LinuxHardware hardware(system.root(), clock);
    return HardwareMonitor(hardware.interfaces(), clock).snapshot(clock.now()).battery;
}

TEST(Battery, ConvertsEnergyAndPowerAndWorksOutTheTimeLeft) {
    const FakeSystem system;
    system.addSupply("AC", adapter("0"));
    system.addSupply("A-mouse", mouse);
    system.addSupply("BAT0", {{"type", "Battery"}, {"present", "0"}});
    system.addSupply("BAT1", {{"type", "Battery"},
                              {"status", "Discharging"},
                              {"cycle_count", "212"},
                              {"energy_full_design", "57500000"},
                              {"energy_full", "46000000"},
                              {"energy_now", "23000000"},
                              {"voltage_min_design", "11500000"},
                              {"voltage_now", "12000000"},
                              {"power_now", "9600000"},
                              {"temp", ""}});
    EXPECT_EQ(batteryOf(system), (BatteryInfo{.cycleCount = 212,
                                              .designCapacity = 5000,
                                              .fullChargeCapacity = 4000,
                                              .charge = 0.5,
                                              .voltage = 12,
                                              .amperage = -0.8,
                                              .minutesRemaining = 144}));
}

TEST(Battery, TakesTheTimesFromEnergyAndPowerOrFromTheKernel) {
    const struct {
        Attributes battery;
        std::optional<std::int64_t> minutes;
    } cases[] = {
        {{{"status", "Discharging"}, {"energy_now", "36580000"}, {"power_now", "5002000"}}, 7 * 60 + 19},
        {{{"status", "Charging"}, {"energy_now", "36580000"}, {"power_now", "-20000000"}}, 39},
        {{{"status", "Discharging"},
          {"energy_now", "36580000"},
          {"power_now", "5002000"},
          {"time_to_empty_now", "3600"}},
         60},
        {{{"status", "Charging"}, {"energy_now", "36580000"}, {"power_now", "20000000"}, {"time_to_full_now", "1800"}},
         30},
        {{{"status", "Discharging"}, {"energy_now", "36580000"}, {"power_now", "0"}}, std::nullopt},
    };
    for (const auto& [attributes, minutes] : cases) {
        const FakeSystem system;
        // A real capture: its design voltage lies far below the present one.
        system.addSupply("BAT0", {{"type", "Battery"},
                                  {"cycle_count", "0"},
                                  {"energy_full_design", "57020000"},
                                  {"energy_full", "49640000"},
                                  {"voltage_min_design", "11400000"},
                                  {"voltage_now", "12417000"}});
        system.addSupply("BAT0", attributes);
        const auto battery = batteryOf(system);
        ASSERT_TRUE(battery);
        EXPECT_EQ(battery->minutesRemaining, minutes) << attributes.at("power_now");
        EXPECT_EQ(battery->cycleCount, std::nullopt);
    }
}

TEST(Battery, ReadsChargeAndCurrentAndTakesTheDirectionFromTheStatus) {
    const FakeSystem system;
    system.addSupply("macsmc-ac", adapter("1"));
    system.addSupply("macsmc-battery", {{"type", "Battery"},
                                        {"status", "Charging"},
                                        {"charge_full_design", "6000000"},
                                        {"charge_full", "5600000"},
                                        {"charge_now", "1400000"},
                                        {"voltage_now", "12500000"},
                                        {"current_now", "-1500000"},
                                        {"temp", "305"},
                                        {"time_to_full_now", "5400"},
                                        {"health", "Good"}});
    EXPECT_EQ(batteryOf(system), (BatteryInfo{.designCapacity = 6000,
                                              .fullChargeCapacity = 5600,
                                              .charge = 0.25,
                                              .isCharging = true,
                                              .isPluggedIn = true,
                                              .celsius = 30.5,
                                              .voltage = 12.5,
                                              .amperage = 1.5,
                                              .adapterWatts = 96,
                                              .minutesRemaining = 90}));

    system.addSupply("macsmc-ac", adapter("0"));
    system.addSupply(
        "macsmc-battery",
        {{"status", "Discharging"}, {"current_now", "0"}, {"charge_now", ""}, {"capacity", "75"}, {"health", "Dead"}});
    EXPECT_EQ(batteryOf(system), (BatteryInfo{.designCapacity = 6000,
                                              .fullChargeCapacity = 5600,
                                              .charge = 0.75,
                                              .celsius = 30.5,
                                              .hasPermanentFailure = true,
                                              .voltage = 12.5,
                                              .amperage = 0}));
}

TEST(SysfsPowerSupply, TellsWhatFeedsTheMachine) {
    const struct {
        std::vector<Attributes> supplies;
        std::optional<std::string> type;
    } cases[] = {
        {{}, "AC Power"},
        {{mouse}, "AC Power"},
        {{adapter("0"), adapter("1"), battery("Discharging")}, "AC Power"},
        {{adapter("0"), battery("Full")}, "Battery Power"},
        {{battery("Not charging"), battery("Discharging")}, "Battery Power"},
        {{adapter(""), battery("Charging")}, "AC Power"},
        {{battery("Unknown")}, std::nullopt},
    };
    for (const auto& example : cases) {
        const FakeSystem system;
        for (int number = 0; const Attributes& supply : example.supplies)
            system.addSupply(std::to_string(number++), supply);
        SerialQueue queue("main");
        EXPECT_EQ(SysfsPowerSupply(system.root(), {}, queue).providingType(), example.type) << &example - cases;
    }
}

TEST(SysfsPowerSupply, NotifiesOfTheKernelsSupplyEventsOnly) {
    using namespace std::string_view_literals;
    const FakeSystem system;
    system.addSupply("BAT0", battery("Discharging"));
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    const FileDescriptor kernel(ends[0]);
    SerialQueue mainQueue("main");
    std::optional<SysfsPowerSupply> supply;
    std::vector<std::string> seen;
    Subscription watching;
    mainQueue.runAndWait([&] {
        supply.emplace(system.root(), FileDescriptor(ends[1]), mainQueue);
        EXPECT_EQ(supply->providingType(), "Battery Power");
        watching = supply->onChange([&] { seen.push_back(supply->providingType().value()); });
    });

    system.addSupply("usb-c", adapter("1"));
    EXPECT_TRUE(writeAll(kernel.get(), "add@/devices/usb1\0ACTION=add\0SUBSYSTEM=usb\0"sv));
    EXPECT_TRUE(writeAll(kernel.get(), "add@/devices/usb-c\0ACTION=add\0SUBSYSTEM=power_supply\0"sv));
    EXPECT_TRUE(eventually([&] {
        bool wasNotified = false;
        mainQueue.runAndWait([&] { wasNotified = !seen.empty(); });
        return wasNotified;
    }));
    mainQueue.runAndWait([&] { supply.reset(); });
    EXPECT_EQ(seen, std::vector<std::string>{"AC Power"});
}

} // namespace
} // namespace kelvra
