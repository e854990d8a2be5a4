/*
 * Checks how the attributes of Linux power supplies become battery figures and the name of the
 * power source. The supplies are written into a FakeSystem, and the code under test is pointed at
 * its root. The battery tests then take a single snapshot through LinuxHardware and
 * HardwareMonitor and compare the result. The power source tests run SysfsPowerSupply on a queue
 * that plays the main thread, and poll it, since its answers come some time after construction.
 * Attributes are in millionths of a unit, tenths of a degree and seconds, while the expected
 * figures are in mAh, volts, amperes, watts, degrees and minutes.
 */
#include "KelvraCore/monitoring/DiagnosticsReport.h"
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/common/SystemClock.h"
#include "platform/linux/LinuxHardware.h"
#include "platform/linux/SysfsPowerSupply.h"
#include "support/SerialQueue.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/NamedPipe.h"
#include "tests/platform/linux/FakeSystem.h"

#include <gmock/gmock.h>

#include <sys/socket.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

// The scope "Device" marks a battery that feeds a peripheral and not the machine. It is otherwise
// a discharging battery with a design charge of its own, so counting it by mistake would show in
// the source or in the figures.
const Attributes mouse{
    {"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"charge_full_design", "500000"}};

// An empty string for online gives an adapter that doesn't say whether it is connected. The limit
// is in microwatts, so 96000000 is expected back as 96 W, and only while online is "1".
Attributes adapter(const char* online) {
    return {{"type", "Mains"}, {"online", online}, {"input_power_limit", "96000000"}};
}

// Holds just what is needed to tell the power source; there are no figures to work out a charge or
// a time from.
Attributes battery(const char* status) {
    return {{"type", "Battery"}, {"status", status}};
}

// Uses the steady clock, so that a change of the system time during the work can't distort the
// result.
[[nodiscard]] Seconds timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

/// The power supply on a main thread of its own, as the app has it.
class PowerSupplyOnMain final {
public:
    // Waits for the queue, which is what lets the lambda take the parameters by reference. The
    // subscription is made in the same task as the supply, so no other task of the queue can come
    // between the two.
    explicit PowerSupplyOnMain(const FakeSystem& system, FileDescriptor events = {}) {
        mainQueue_.runAndWait([&] {
            supply_.emplace(system.root(), clock_, std::move(events), mainQueue_);
            // Notes the source as it stands when the change is told, with an empty string for an
            // unknown one. There is no lock around notified_, so this relies on the callback
            // running on the queue that the supply was given.
            watching_ = supply_->onChange([this] { notified_.push_back(supply_->providingType().value_or("")); });
        });
    }
    // Ends the subscription before the supply, and both on the queue where they were made. The
    // callback uses supply_ and notified_, so it must not be left subscribed while the members are
    // being destroyed.
    ~PowerSupplyOnMain() {
        mainQueue_.runAndWait([&] {
            watching_ = {};
            supply_.reset();
        });
    }

    // Asks on the main queue and waits, so the call also takes as long as that queue is held up.
    // The last test measures exactly this.
    [[nodiscard]] std::optional<std::string> type() {
        std::optional<std::string> type;
        mainQueue_.runAndWait([&] { type = supply_->providingType(); });
        return type;
    }
    // Copies the list on the queue, so that the caller can compare it while further changes are
    // being noted.
    [[nodiscard]] std::vector<std::string> notified() {
        std::vector<std::string> notified;
        mainQueue_.runAndWait([&] { notified = notified_; });
        return notified;
    }

private:
    SystemClock clock_;
    // Stands before supply_, which is given a reference to it, and is therefore destroyed after
    // it.
    SerialQueue mainQueue_{"main"};
    std::optional<SysfsPowerSupply> supply_;
    Subscription watching_;
    std::vector<std::string> notified_;
};

// Builds the hardware and the monitor anew for each call, so a second call in a test reads the
// changed attributes with nothing carried over from the first.
std::optional<BatteryInfo> batteryOf(const FakeSystem& system) {
    ManualClock clock;
    LinuxHardware hardware(system.root(), clock);
    return HardwareMonitor(hardware.interfaces(), clock).snapshot(clock.now()).battery;
}

// The empty bay BAT0 and the mouse must not add to the result, so all figures come from BAT1.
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
    // Capacities are energy over the design voltage: 57.5 Wh / 11.5 V = 5000 mAh and 46 Wh / 11.5
    // V = 4000 mAh. The current takes the present voltage instead: 9.6 W / 12 V = 0.8 A, negative
    // as the battery drains. The time is 23 Wh / 9.6 W = 143.75 minutes, rounded to 144. The empty
    // temp leaves the temperature unset.
    EXPECT_EQ(batteryOf(system), (BatteryInfo{.cycleCount = 212,
                                              .designCapacity = 5000,
                                              .fullChargeCapacity = 4000,
                                              .charge = 0.5,
                                              .voltage = 12,
                                              .amperage = -0.8,
                                              .minutesRemaining = 144}));
}

// Without a time from the kernel, discharging counts down the energy left: 36.58 Wh / 5.002 W is
// 439 minutes. Charging counts what is missing: (49.64 - 36.58) Wh / 20 W is 39 minutes, whatever
// the sign of the power. A time from the kernel wins and is turned from seconds into minutes. At
// zero power there is no time at all.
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
        // A second call for the same name adds to the attributes already there, so each case
        // states only what differs.
        system.addSupply("BAT0", attributes);
        const auto battery = batteryOf(system);
        ASSERT_TRUE(battery);
        // The label is looked up with at(), so each case has to contain power_now.
        EXPECT_EQ(battery->minutesRemaining, minutes) << attributes.at("power_now");
        // A cycle count of 0 is taken as not known, and not as a new battery.
        EXPECT_EQ(battery->cycleCount, std::nullopt);
    }
}

// The current is written as negative while the status says charging, and must come out as +1.5 A.
// Charge is 1.4 Ah / 5.6 Ah = 0.25, and 5400 seconds are 90 minutes.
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
    // With charge_now empty, the charge falls back to capacity, 75 %. The time_to_full_now of the
    // first call is still there, but must not be used for a battery that discharges, so no time is
    // expected. A health of "Dead" is told as a permanent failure.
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

/// BAT0 and BAT1 of a ThinkPad, as drivers/acpi/battery.c gives them: the inner one idle at 98 %, the outer one
/// draining.
const Attributes thinkPadInner{
    {"type", "Battery"},          {"status", "Not charging"}, {"present", "1"},
    {"technology", "Li-poly"},    {"cycle_count", "31"},      {"voltage_min_design", "11580000"},
    {"voltage_now", "12900000"},  {"power_now", "0"},         {"energy_full_design", "24050000"},
    {"energy_full", "23000000"},  {"energy_now", "22540000"}, {"capacity", "98"},
    {"capacity_level", "Normal"}, {"model_name", "01AV489"},  {"manufacturer", "SMP"},
    {"serial_number", "  911"}};
// Gives its draw as a positive power, so the direction can only come from the status.
const Attributes thinkPadOuter{
    {"type", "Battery"},          {"status", "Discharging"},  {"present", "1"},
    {"technology", "Li-ion"},     {"cycle_count", "102"},     {"voltage_min_design", "11460000"},
    {"voltage_now", "11900000"},  {"power_now", "8500000"},   {"energy_full_design", "72000000"},
    {"energy_full", "68000000"},  {"energy_now", "45000000"}, {"capacity", "66"},
    {"capacity_level", "Normal"}, {"model_name", "01AV427"},  {"manufacturer", "LGC"},
    {"serial_number", " 2211"}};

/// Two batteries as drivers/power/supply/sbs-battery.c gives them, in charge and current, each with its gauge's own
/// estimate.
const Attributes smartInner{{"type", "Battery"},
                            {"status", "Not charging"},
                            {"present", "1"},
                            {"health", "Good"},
                            {"cycle_count", "12"},
                            {"voltage_now", "12850000"},
                            {"current_now", "0"},
                            {"capacity", "98"},
                            {"temp", "301"},
                            {"voltage_max_design", "12600000"},
                            {"charge_full_design", "2100000"},
                            {"charge_full", "2000000"},
                            {"charge_now", "1960000"},
                            {"time_to_empty_avg", "0"}};
// Gives its draw as a negative current, unlike the energy pair above. Its estimate of 20000
// seconds, about 333 minutes, fits its own 3.9 Ah at 0.7 A and leaves out what the inner battery
// holds.
const Attributes smartOuter{{"type", "Battery"},
                            {"status", "Discharging"},
                            {"present", "1"},
                            {"health", "Good"},
                            {"cycle_count", "240"},
                            {"voltage_now", "11800000"},
                            {"current_now", "-700000"},
                            {"capacity", "66"},
                            {"temp", "334"},
                            {"voltage_max_design", "12600000"},
                            {"charge_full_design", "6200000"},
                            {"charge_full", "5900000"},
                            {"charge_now", "3900000"},
                            {"time_to_empty_avg", "20000"}};

// Charge and health are ratios of sums, not means of the percentages: (22.54 + 45) / (23 + 68) is
// 74 %, where the mean of 98 and 66 would be 82. The time spreads the joint content over the joint
// draw: 67.54 Wh / 8.5 W is 477 minutes, and 5.86 Ah / 0.7 A is 502.
TEST(Battery, MakesOneOfTheBatteriesThatFeedTheMachineAndLeavesTheMouseOut) {
    const struct {
        const char* name;
        Attributes inner;
        Attributes outer;
        double charge;
        double health;
        std::int64_t minutes;
        // The draw as a positive number; the comparison below turns the sign.
        double watts;
    } cases[] = {
        {"in energy", thinkPadInner, thinkPadOuter, 67.54 / 91, 91 / 96.05, 477, 8.5},
        // The gauges' own estimates are each for one battery.
        {"in charge", smartInner, smartOuter, 5.86 / 7.9, 7.9 / 8.3, 502, 0.7 * 11.8},
    };
    for (const auto& [name, inner, outer, charge, health, minutes, watts] : cases) {
        SCOPED_TRACE(name);
        const FakeSystem system;
        system.addSupply("AC", adapter("0"));
        system.addSupply("BAT0", inner);
        system.addSupply("BAT1", outer);
        system.addSupply("hid-00:1f:20:5a:3c:71-battery", mouse);
        const auto battery = batteryOf(system);
        ASSERT_TRUE(battery);
        EXPECT_NEAR(battery->charge.value(), charge, 5e-4);
        EXPECT_NEAR(battery->health().value(), health, 5e-4);
        EXPECT_EQ(battery->minutesRemaining, minutes);
        // A missing power becomes 0 here and fails the comparison, as both cases expect more than
        // 8 W of draw.
        EXPECT_NEAR(battery->power().value_or(0), -watts, 0.01);
        EXPECT_FALSE(battery->isCharging);
        EXPECT_FALSE(battery->isPluggedIn);
        EXPECT_THAT(battery->parts, ElementsAre(Field(&BatteryPart::name, "BAT0"), Field(&BatteryPart::name, "BAT1")));
    }

    {
        const FakeSystem system;
        system.addSupply("BAT0", thinkPadInner);
        system.addSupply("BAT1", thinkPadOuter);
        ManualClock clock;
        LinuxHardware hardware(system.root(), clock);
        HardwareMonitor monitor(hardware.interfaces(), clock);
        // The report gives the joint figures first and then a line for each battery with its own
        // health, such as 23 / 24.05 = 96 % for BAT0.
        EXPECT_THAT(DiagnosticsReport::make(monitor, "1.2.3", {}, {}, clock.now()),
                    HasSubstr("Charge:          74%\n"
                              "Battery power:   -8.5 W\n"
                              "BAT0:            98%, health 96%, 31 cycles, +0.0 W\n"
                              "BAT1:            66%, health 94%, 102 cycles, -8.5 W\n"));
    }

    // One charging is enough, and the time is that until both are full.
    const FakeSystem system;
    system.addSupply("AC", adapter("1"));
    // Changes copies, as the constants are shared with the cases above.
    Attributes inner = thinkPadInner;
    inner["status"] = "Charging";
    inner["power_now"] = "15000000";
    Attributes outer = thinkPadOuter;
    outer["status"] = "Not charging";
    outer["power_now"] = "0";
    system.addSupply("BAT0", inner);
    system.addSupply("BAT1", outer);
    const auto battery = batteryOf(system);
    ASSERT_TRUE(battery);
    EXPECT_TRUE(battery->isCharging);
    EXPECT_TRUE(battery->isPluggedIn);
    // Missing from both batteries together are 91 - 67.54 = 23.46 Wh, though only the inner one is
    // being charged; at 15 W that takes 94 minutes.
    EXPECT_EQ(battery->minutesRemaining, 94) << "23.46 Wh at 15 W";
    EXPECT_NEAR(battery->power().value_or(0), 15, 0.01);
}

// With no battery of its own, the machine must be on AC, mouse or not. A connected adapter
// outweighs a discharging battery, and one discharging battery outweighs another that idles. If
// the adapter doesn't tell, the battery's status decides, and a status of "Unknown" leaves the
// source open.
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
        SCOPED_TRACE(&example - cases);
        const FakeSystem system;
        for (int number = 0; const Attributes& supply : example.supplies)
            system.addSupply(std::to_string(number++), supply);
        PowerSupplyOnMain supply(system);
        // An expected source may end the wait as soon as it appears. That none appears can only be
        // seen by waiting the whole time, hence the shorter limit there.
        if (example.type)
            EXPECT_TRUE(eventually([&] { return supply.type() == example.type; }));
        else
            EXPECT_FALSE(eventually([&] { return supply.type().has_value(); }, 300ms));
    }
}

TEST(SysfsPowerSupply, ReadsAgainOnTheKernelsSupplyEventsOnly) {
    using namespace std::string_view_literals;
    const FakeSystem system;
    system.addSupply("BAT0", battery("Discharging"));
    std::array<int, 2> ends{};
    // Datagrams keep each event a message of its own, as the kernel's event socket does. One end
    // is held here to play the kernel, and the other is handed to the supply.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    const FileDescriptor kernel(ends[0]);
    PowerSupplyOnMain supply(system, FileDescriptor(ends[1]));
    // The first reading has to be over before the adapter is added, or it could find the adapter
    // without any event.
    ASSERT_TRUE(eventually([&] { return supply.type() == "Battery Power"; }));

    system.addSupply("usb-c", adapter("1"));
    // The fields of an event are separated by null characters. The sv suffix keeps the full
    // length, where a plain C string would end after the path. This event is of another subsystem,
    // so the adapter, though present, must stay unnoticed.
    EXPECT_TRUE(writeAll(kernel.get(), "add@/devices/usb1\0ACTION=add\0SUBSYSTEM=usb\0"sv));
    EXPECT_FALSE(eventually([&] { return supply.type() == "AC Power"; }, 300ms));
    EXPECT_TRUE(writeAll(kernel.get(), "add@/devices/usb-c\0ACTION=add\0SUBSYSTEM=power_supply\0"sv));
    EXPECT_TRUE(eventually([&] { return supply.type() == "AC Power"; }));
    // The first reading is told as a change too, which is why the list starts with the battery.
    EXPECT_EQ(supply.notified(), (std::vector<std::string>{"Battery Power", "AC Power"}));

    // The battery tells that it charges now: the source is the same, and the change is told all the same.
    system.addSupply("BAT0", battery("Charging"));
    EXPECT_TRUE(writeAll(kernel.get(), "change@/devices/BAT0\0ACTION=change\0SUBSYSTEM=power_supply\0"sv));
    // Waits for the count, since the source is "AC Power" before and after and can't show that the
    // event was handled.
    EXPECT_TRUE(eventually([&] { return supply.notified().size() > 2; }));
    EXPECT_EQ(supply.notified(), (std::vector<std::string>{"Battery Power", "AC Power", "AC Power"}));
}

// Three things are timed: construction, a question on the main queue while the read hangs, and
// destruction, which may wait for the reader's patience to run out but hardly longer.
TEST(SysfsPowerSupply, AnAdapterThatNeverAnswersHoldsUpNeitherTheMainThreadNorTheEnd) {
    const FakeSystem system;
    system.addSupply("ADP1", {{"type", "Mains"}});
    // Takes the place of the online attribute, which is why the adapter above is written with its
    // type alone. Reading a pipe that nobody writes to blocks, like a driver that doesn't answer.
    const NamedPipe online(system.root() / "sys/class/power_supply/ADP1/online");
    system.addSupply("BAT0", thinkPadOuter);
    // Optional, so that construction and destruction can be timed apart from each other.
    std::optional<PowerSupplyOnMain> supply;
    EXPECT_LT(timeOf([&] { supply.emplace(system); }), 100ms);
    // Its battery tells in the meantime.
    EXPECT_TRUE(eventually(
        [&] {
            std::optional<std::string> type;
            // Checked at every poll, so a single question that gets stuck behind the adapter fails
            // the test, even if the right answer comes later.
            EXPECT_LT(timeOf([&] { type = supply->type(); }), 100ms);
            return type == "Battery Power";
        },
        AttributeReader::usualPatience + 1s));
    EXPECT_LT(timeOf([&] { supply.reset(); }), AttributeReader::usualPatience + 100ms);
}

} // namespace
} // namespace kelvra
