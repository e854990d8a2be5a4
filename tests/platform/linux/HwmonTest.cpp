/*
 * Builds fake sysfs trees for several kinds of computer and checks what the app shows of them and
 * what the fan commands write into them. The build functions lay out chips in a Machine's system.
 * The Machine then reads that tree through a HardwareMonitor and commands it through a
 * FanControlSession, both working on the same files and the same manual clock. Tests compare
 * sensor lines and fans with expected ones, or take the files before a command and look at what
 * changed. Time in the readings moves only when a test advances the clock, while waits on stuck
 * files are measured in real time.
 */
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/common/ChildProcess.h"
#include "platform/linux/LinuxHardware.h"
#include "smc/FanControlSession.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/NamedPipe.h"
#include "tests/platform/linux/FakeSystem.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <list>
#include <set>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

// The chips cover both ways a sensor can end up: those with a known meaning get an SMC key, such
// as acpitz as TZ0C, and the rest keep their chip's name under a hid id. The thinkpad's empty
// temp2_input must yield no sensor, while temp3 after it must still appear.
void buildPCLaptop(const FakeSystem& system) {
    system.addChip(0, "virtual/thermal/thermal_zone0", {{"name", "acpitz"}, {"temp1_input", "41000"}});
    system.addChip(1, "pci0/04.0/nvme/nvme0",
                   {{"name", "nvme"}, {"temp1_label", "Composite"}, {"temp1_input", "38750"}});
    system.addChip(2, "platform/thinkpad_hwmon",
                   {{"name", "thinkpad"},
                    {"temp1_label", "CPU"},
                    {"temp1_input", "60000"},
                    {"temp2_input", ""},
                    {"temp3_input", "33000"},
                    {"fan1_input", "2400"},
                    {"fan1_min", "300"},
                    {"fan1_max", "5000"},
                    {"fan1_target", "2400"},
                    {"pwm1_enable", "1"}});
    // The core labels jump from 0 to 8 and the file numbers from 2 to 10. Cores are expected to be
    // counted in turn, so Core 8 becomes TC1C and not TC8C. Sorted as text, temp10 would come
    // before temp2 and the two cores would swap their ids.
    system.addChip(3, "platform/coretemp.0",
                   {{"name", "coretemp"},
                    {"temp1_label", "Package id 0"},
                    {"temp1_input", "62000"},
                    {"temp2_label", "Core 0"},
                    {"temp2_input", "58000"},
                    {"temp10_label", "Core 8"},
                    {"temp10_input", "61000"}});
    system.addChip(4, "virtual/thermal/thermal_zone1", {{"name", "iwlwifi_1"}, {"temp1_input", "36000"}});
    system.addChip(5, "virtual/thermal/thermal_zone2", {{"name", "pch_cannonlake"}, {"temp1_input", "47000"}});
    system.addChip(6, "pci0/01.0", {{"name", "nouveau"}, {"temp1_input", "51000"}});
    system.addChip(7, "i2c-0/0-0050", {{"name", "spd5118"}, {"temp1_input", "39250"}});
    // Without a name attribute, the chip is expected to go by its device's folder, which gives the
    // sensor "0-004c temp1". The returned path is the folder that holds the attributes, so a test
    // can alter them afterwards.
    const Path nameless = system.addChip(8, "i2c-0/0-004c", {{"temp1_input", "29000"}}, FakeSystem::Layout::withDevice);
    std::filesystem::create_directory(nameless / "temp2_input"); // Opens, but fails to read.
}

/// Every temperature is different. `numbers` are those that this boot gave to the six chips.
void buildServer(const FakeSystem& system, std::array<int, 6> numbers) {
    // The ranges never overlap, which lets the test tell a channel by its value alone: boards have
    // 20 and 21 degrees, drives 30 and 31, cores 40 to 47.875 and 50 to 57.875, packages 70 and
    // 71. Steps of 125 millidegrees keep the 64 cores of a socket apart, as 63 * 125 is 7875.
    for (const int socket : {0, 1}) {
        Attributes processor{{"name", "coretemp"},
                             {"temp1_label", fmt::format("Package id {}", socket)},
                             {"temp1_input", std::to_string(70000 + socket * 1000)}};
        for (int core = 0; core < 64; ++core) {
            // Core 0 has temp2, because temp1 is the package. Core 63 therefore ends at temp65.
            processor[fmt::format("temp{}_label", core + 2)] = fmt::format("Core {}", core);
            processor[fmt::format("temp{}_input", core + 2)] = std::to_string(40000 + socket * 10000 + core * 125);
        }
        system.addChip(numbers[socket], fmt::format("platform/coretemp.{}", socket), processor);
        // The drive's own number changes with the boot as well, but its PCI folder, 00.0 or 01.0,
        // depends only on the socket. Only that fixed part can tell the two drives apart in the
        // same way after every boot.
        system.addChip(numbers[2 + socket], fmt::format("pci0/0{}.0/nvme/nvme{}", socket, numbers[2 + socket]),
                       {{"name", "nvme"}, {"temp1_input", std::to_string(30000 + socket * 1000)}});

        // Both boards have the same chip name and the same channels, so the name alone would give
        // two sensors one id. Their fans turn at 3001 to 3006 and 3101 to 3106, which makes twelve
        // different speeds.
        Attributes board{{"name", "nct7904"}, {"temp1_input", std::to_string(20000 + socket * 1000)}};
        for (int fan = 1; fan <= 6; ++fan)
            board[fmt::format("fan{}_input", fan)] = std::to_string(3000 + socket * 100 + fan);
        system.addChip(numbers[4 + socket], fmt::format("i2c-0/0-002{}", socket), board);
    }
}

// The SMC's driver describes its sensors in words here instead of four-letter keys, so the
// expected keys have to come from the labels. Power is in microwatts: 12500000 for the whole
// system is 12.5 watts. The flash appears twice, as a sensor of the SMC and as an NVMe drive, one
// degree apart to tell them from each other.
void buildAppleSiliconMac(const FakeSystem& system) {
    system.addChip(0, "platform/soc/nvme/nvme0", {{"name", "nvme"}, {"temp1_input", "31000"}});
    system.addChip(1, "platform/soc/smc/macsmc_hwmon",
                   {{"name", "macsmc_hwmon"},     {"temp1_label", "NAND Flash Temperature"},
                    {"temp1_input", "32000"},     {"temp2_label", "Battery Hotspot"},
                    {"temp2_input", "30000"},     {"temp3_label", "Charge Regulator Temp"},
                    {"temp3_input", "44000"},     {"temp4_label", "WiFi/BT Module Temp"},
                    {"temp4_input", "41000"},     {"temp5_label", "GPU Temp"},
                    {"temp5_input", "47000"},     {"temp6_label", "Heatpipe Temp"},
                    {"temp6_input", "45000"},     {"power1_label", "AC Input Power"},
                    {"power1_input", "30000000"}, {"power2_label", "Total System Power"},
                    {"power2_input", "12500000"}, {"fan1_label", "Fan"},
                    {"fan1_input", "1210"},       {"fan1_min", "1200"},
                    {"fan1_max", "5779"},         {"fan1_target", "1200"}});
}

/// applesmc keeps its attributes with the platform device. Beside it, a graphics card with a fan of its own.
Path buildIntelMac(const FakeSystem& system) {
    // TH0a reads -127 degrees, which no sensor can mean, and is expected to be left out. The SMC's
    // 55 and 52 degrees for processor and graphics differ on purpose from the 57 and 53 of the
    // chips below, so a test can see which source was taken.
    Attributes smc{{"name", "applesmc"},     {"temp1_label", "TC0D"},  {"temp1_input", "55000"},
                   {"temp2_label", "TC0P"},  {"temp2_input", "48500"}, {"temp3_label", "TG0D"},
                   {"temp3_input", "52000"}, {"temp4_label", "TH0a"},  {"temp4_input", "-127000"}};
    addAppleSMCFans(smc);
    system.addChip(0, "pci0/01.0",
                   {{"name", "amdgpu"},
                    {"temp1_label", "edge"},
                    {"temp1_input", "53000"},
                    {"fan1_input", "1100"},
                    {"fan1_min", "0"},
                    {"fan1_max", "3300"},
                    {"fan1_target", "1100"},
                    {"fan1_enable", "0"},
                    {"pwm1", "80"},
                    {"pwm1_enable", "2"}});
    system.addChip(1, "platform/coretemp.0",
                   {{"name", "coretemp"}, {"temp1_label", "Package id 0"}, {"temp1_input", "57000"}});
    // Returns the folder of the SMC's attributes, where tests remove files or put others in their
    // place.
    return system.addChip(2, "platform/applesmc.768", smc, FakeSystem::Layout::withDevice);
}

/// One node of an AMD processor as k10temp lays it out, in degrees: Tctl always, the die's own temperature on the
/// models whose Tctl is offset, and one temperature for each core die that reports.
struct K10temp {
    // All three are whole degrees. When die is empty no Tdie is written, and coreDies may be empty
    // too.
    int control;
    std::optional<int> die;
    std::vector<int> coreDies;
};

/// Each node has a chip of its own, found on the third function of its PCI device, from 18h on.
void buildAMDMachine(const FakeSystem& system, const std::vector<K10temp>& nodes, int firstNumber = 0) {
    const auto millidegrees = [](int celsius) { return std::to_string(celsius * 1000); };
    // The hwmon number is shifted by firstNumber and wraps around, while the PCI address follows
    // the node. With two nodes and firstNumber 1, node 0 at 18.3 becomes hwmon1 and node 1 at 19.3
    // becomes hwmon0. With a single node the shift changes nothing, as 1 % 1 is 0.
    for (int node = 0; node < std::ssize(nodes); ++node) {
        const auto& [control, die, coreDies] = nodes[node];
        Attributes attributes{{"name", "k10temp"}, {"temp1_label", "Tctl"}, {"temp1_input", millidegrees(control)}};
        if (die)
            attributes.insert({{"temp2_label", "Tdie"}, {"temp2_input", millidegrees(*die)}});
        // Tccd1 sits at temp3 even on a node without a Tdie, so temp2 can be a gap in the
        // numbering.
        for (int index = 0; index < std::ssize(coreDies); ++index) {
            attributes[fmt::format("temp{}_label", index + 3)] = fmt::format("Tccd{}", index + 1);
            attributes[fmt::format("temp{}_input", index + 3)] = millidegrees(coreDies[index]);
        }
        system.addChip((firstNumber + node) % std::ssize(nodes), fmt::format("pci0000:00/0000:00:{:x}.3", 0x18 + node),
                       attributes);
    }
}

/// A fake system as the app reads it and as the helper commands it.
struct Machine {
    HardwareSnapshot snapshot() { return monitor().snapshot(clock.now()); }

    // Created at the first call, so that a test can fill the system beforehand. Later calls return
    // the same monitor, and what it remembers of earlier readings carries over from one snapshot
    // to the next.
    HardwareMonitor& monitor() { return monitor_ ? *monitor_ : monitor_.emplace(hardware.interfaces(), clock); }

    // Also created at first use. The connection is kept in a member of its own, declared before
    // the session, because it has to exist before the session and outlive it.
    FanControlSession& session() {
        if (!session_)
            session_.emplace(SMCFanControl(connection_.emplace(helperSMC), clock), 20s);
        return *session_;
    }

    // Takes a new snapshot at the clock's present time and keeps the order of its readings, so
    // comparing the lines checks the sorting as well. Whole degrees come out without decimals, as
    // in "58", and others as in "38.75".
    std::vector<std::string> sensors() {
        std::vector<std::string> lines;
        for (const auto& [sensor, celsius] : snapshot().readings)
            lines.push_back(
                fmt::format("{} | {} | {} | {}", sensor.id, sensor.name, rawValue(sensor.category), celsius));
        return lines;
    }

    // Runs the script as a process of its own with the fake root as its argument, so it works on
    // the same files as the session but knows nothing of the session's state. Zero means success.
    [[nodiscard]] int returnFans() const {
        return ChildProcess::run({sourceFolder() / "packaging/return-fans", system.root()}).status;
    }

    // The order of these members matters: the hardware and the helper's SMC are given the root and
    // the clock when they are built, and members are destroyed in reverse, so the monitor and the
    // session go first. Both are also constructed while the system is still empty, before a test
    // adds its chips.
    FakeSystem system;
    ManualClock clock;
    LinuxHardware hardware{system.root(), clock};
    HwmonSMC helperSMC{system.root(), clock, SMCDevice::Access::privileged};

private:
    std::optional<HardwareMonitor> monitor_;
    std::optional<SMCConnection> connection_;
    std::optional<FanControlSession> session_;
};

TEST(Hwmon, NamesThePartsOfAPCLaptop) {
    Machine laptop;
    buildPCLaptop(laptop.system);
    EXPECT_THAT(laptop.sensors(),
                ElementsAre("smc.TC0C | CPU Core 1 | cpu | 58", "smc.TC0D | CPU Die | cpu | 62",
                            "smc.TC1C | CPU Core 2 | cpu | 61", "smc.TG0D | GPU Die | gpu | 51",
                            "smc.TH00 | SSD | storage | 38.75", "smc.TM0S | Memory Slot | memory | 39.25",
                            "smc.TPCD | Platform Controller Hub | power | 47",
                            "smc.TW0P | Wi-Fi Module | wireless | 36", "smc.TZ0C | Thermal Zone | enclosure | 41",
                            "hid.0-004c temp1 | 0-004c temp1 | other | 29",
                            "hid.thinkpad CPU | thinkpad CPU | other | 60",
                            "hid.thinkpad temp3 | thinkpad temp3 | other | 33"));
    // The fan can only be watched. Its maximum is expected to be the speed it has now, 2400, and
    // not the 5000 in fan1_max.
    EXPECT_THAT(laptop.snapshot().fans,
                ElementsAre(FanStatus{.name = "Fan", .currentRPM = 2400, .maximumRPM = 2400, .isReadOnly = true}));
    EXPECT_EQ(laptop.snapshot().systemPower, std::nullopt);
}

TEST(Hwmon, ShowsEveryChannelOfAServerOnceAndUnderTheSameIdAfterEveryBoot) {
    Machine server;
    Machine rebooted;
    buildServer(server.system, {0, 1, 2, 3, 4, 5});
    // The second boot turns the order round for each pair: the sockets get 11 and 4, the drives 3
    // and 0, the boards 2 and 1. An id or a suffix such as "(2)" that followed the hwmon numbers
    // would change places, and the comparison below would fail.
    buildServer(rebooted.system, {11, 4, 3, 0, 2, 1});
    EXPECT_EQ(server.sensors(), rebooted.sensors());
    EXPECT_EQ(server.snapshot().fans, rebooted.snapshot().fans);

    const HardwareSnapshot snapshot = server.snapshot();
    std::set<double> values;
    for (const auto& [sensor, celsius] : snapshot.readings) {
        // The insertion fails on a value already seen, which means a channel shown twice. Together
        // with the count below, 2 * 67 = 134, it shows that none is missing either.
        EXPECT_TRUE(values.insert(celsius).second) << sensor.id;
        EXPECT_EQ(rawValue(sensor.category), celsius >= 40 ? "cpu" : celsius >= 30 ? "storage" : "other") << sensor.id;
    }
    EXPECT_EQ(values.size(), 2 * (1 + 64 + 1 + 1));
    // The 21 degrees belong to the second socket's board at 0-0021, so the suffix goes by the
    // device's address.
    EXPECT_EQ(snapshot.reading("hid.nct7904 (2) temp1").value().celsius, 21);
    EXPECT_EQ(snapshot.fans.size(), 10) << "more than an SMC can hold must not cost all of them";
}

TEST(Hwmon, KeepsWhatTheHIDSideWouldHideOnAnAppleSiliconMac) {
    Machine mac;
    buildAppleSiliconMac(mac.system);
    // The SMC's flash, 32 degrees, is SSD 1 and the drive is SSD 2, although the drive's chip has
    // the lower hwmon number.
    EXPECT_THAT(mac.sensors(),
                ElementsAre("smc.TB0T | Battery | battery | 30", "smc.TG0D | GPU Die | gpu | 47",
                            "smc.TH00 | SSD 1 | storage | 32", "smc.TH01 | SSD 2 | storage | 31",
                            "smc.TV00 | Voltage Regulator | power | 44", "smc.TW0P | Wi-Fi Module | wireless | 41",
                            "smc.Th0H | Heat Pipe | enclosure | 45"));
    EXPECT_EQ(mac.snapshot().systemPower, 12.5);
    // Its driver can neither report nor switch the fan's mode.
    EXPECT_THAT(mac.snapshot().fans, ElementsAre(FanStatus{0, "Fan", 1210, 1200, 5779, {}, false, true, true}));
}

/// Controls in the names of the hwmon ABI, which no applesmc has: they would not set its speed.
void buildMacWithoutManualMode(const FakeSystem& system) {
    // The chip has the name and the folder of a real SMC, so a check of the name alone would take
    // its fan for one that can be driven. What it lacks are fan1_manual and fan1_output.
    system.addChip(0, "platform/applesmc.768",
                   {{"name", "applesmc"},
                    {"fan1_input", "2000"},
                    {"fan1_min", "1200"},
                    {"fan1_max", "6000"},
                    {"fan1_target", "2000"},
                    {"pwm1_enable", "2"}},
                   FakeSystem::Layout::withDevice);
}

TEST(Hwmon, NeverWritesToAMachineWithoutARealSMC) {
    for (const auto build :
         {buildPCLaptop, buildAppleSiliconMac, buildMacWithoutManualMode, +[](const FakeSystem& system) {
              // The plus turns the lambda into a plain function pointer. Without it the list would
              // hold values of different types and its type could not be deduced.
              buildServer(system, {0, 1, 2, 3, 4, 5});
          }}) {
        Machine machine;
        build(machine.system);
        // Taken after the build and before the first command, so any difference later on comes
        // from the session or the script. A refused setTarget must leave no trace, and handing
        // back must count as success when there is nothing to hand back.
        const Attributes before = machine.system.files();

        EXPECT_TRUE(machine.snapshot().fans.at(0).isReadOnly);
        EXPECT_THROW(machine.session().setTarget(3000, 0, machine.clock.uptime()), SMCError);
        EXPECT_NO_THROW(machine.session().restore());
        EXPECT_EQ(machine.returnFans(), 0);
        EXPECT_THAT(machine.system.changesSince(before), IsEmpty());
    }
}

TEST(Hwmon, ShowsEachSensorOnceUnderTheKeyOfTheSMCWhereItHasOne) {
    Machine mini;
    Attributes smc{{"name", "applesmc"},
                   {"temp5_label", "TC0D"},
                   {"temp5_input", "50000"},
                   {"temp6_label", "TC0P"},
                   {"temp6_input", "45000"}};
    Attributes cores{{"name", "coretemp"}, {"temp1_label", "Package id 0"}, {"temp1_input", "50000"}};
    // The SMC and coretemp give the same four cores the same values, 46 to 49, but under different
    // file numbers: core 0 is temp1 with the SMC and temp2 with coretemp. Ten channels on two
    // chips must come down to six lines.
    for (int core = 0; core < 4; ++core) {
        smc[fmt::format("temp{}_label", core + 1)] = fmt::format("TC{}C", core);
        smc[fmt::format("temp{}_input", core + 1)] = std::to_string(46000 + core * 1000);
        cores[fmt::format("temp{}_label", core + 2)] = fmt::format("Core {}", core);
        cores[fmt::format("temp{}_input", core + 2)] = std::to_string(46000 + core * 1000);
    }
    mini.system.addChip(0, "platform/coretemp.0", cores);
    mini.system.addChip(1, "platform/applesmc.768", smc, FakeSystem::Layout::withDevice);
    EXPECT_THAT(mini.sensors(), ElementsAre("smc.TC0C | CPU Core 1 | cpu | 46", "smc.TC0D | CPU Die | cpu | 50",
                                            "smc.TC0P | CPU Proximity | cpu | 45", "smc.TC1C | CPU Core 2 | cpu | 47",
                                            "smc.TC2C | CPU Core 3 | cpu | 48", "smc.TC3C | CPU Core 4 | cpu | 49"));

    Machine mac;
    buildIntelMac(mac.system);
    EXPECT_THAT(mac.sensors(), ElementsAre("smc.TC0D | CPU Die | cpu | 55", "smc.TC0P | CPU Proximity | cpu | 48.5",
                                           "smc.TG0D | GPU Die | gpu | 52"));

    // This SMC knows nothing of the card in the slot.
    Machine macPro;
    // With the SMC's TG0D gone, the same key is filled from the card, which shows as 53 degrees
    // instead of 52. The key is the same in both cases, so the sensor keeps its id whichever chip
    // supplies it.
    const Path smcFolder = buildIntelMac(macPro.system);
    std::filesystem::remove(smcFolder / "temp3_label");
    std::filesystem::remove(smcFolder / "temp3_input");
    EXPECT_THAT(macPro.sensors(), ElementsAre("smc.TC0D | CPU Die | cpu | 55", "smc.TC0P | CPU Proximity | cpu | 48.5",
                                              "smc.TG0D | GPU Die | gpu | 53"));
}

TEST(Hwmon, DrivesAnIntelMacsFanAndHandsItBack) {
    Machine mac;
    buildIntelMac(mac.system);
    const Attributes before = mac.system.files();

    // Fans count from 0 here and from 1 in the files, so fan 1 is fan2_manual and fan2_output. The
    // speed is written as a whole number, 3600 for 3600.4.
    mac.session().setTarget(3600.4, 1, mac.clock.uptime());
    EXPECT_EQ(mac.system.changesSince(before), (Attributes{{"fan2_manual", "1"}, {"fan2_output", "3600"}}));
    EXPECT_THAT(mac.snapshot().fans, ElementsAre(FanStatus{0, "Fan 1", 2000, 1200, 6000, 2000, false, true},
                                                 FanStatus{1, "Fan 2", 2000, 1200, 6000, 3600, true, true},
                                                 FanStatus{2, "Fan 3", 1100, 0, 1100, {}, false, false, true}));

    mac.session().restore();
    // Handing back means that fan2_manual has its old value again and so no longer counts as a
    // change. The last target stays in fan2_output.
    EXPECT_EQ(mac.system.changesSince(before), (Attributes{{"fan2_output", "3600"}}));

    // As systemd does once the helper was killed.
    mac.session().setTarget(3600, 1, mac.clock.uptime());
    EXPECT_EQ(mac.returnFans(), 0);
    EXPECT_EQ(mac.system.changesSince(before), (Attributes{{"fan2_output", "3600"}}));
}

/// Carries the engine's commands to the helper's session at once, as the helper does.
struct SessionCommander final : FanCommanding {
    explicit SessionCommander(Machine& machine) : machine(machine) {}

    [[nodiscard]] bool canControlFans() const override { return true; }
    // Replies before it returns, which is why the tests can expect an update of the engine to be
    // done as soon as the call is over.
    void setTarget(double rpm, int fan, Reply reply) override {
        reply(failureOf([&] { machine.session().setTarget(rpm, fan, machine.clock.uptime()); }));
    }
    void restoreSystemControl(Reply reply) override {
        reply(failureOf([&] { machine.session().restore(); }));
    }
    // There is nobody to reply to, so the message of a failure is dropped.
    void restoreSystemControlNow() override {
        (void)failureOf([&] { machine.session().restore(); });
    }

    // Turns the outcome of a command into what a reply carries: nothing on success, the error's
    // text on an SMCError. Other exceptions pass through and fail the test.
    static std::optional<std::string> failureOf(const std::function<void()>& command) {
        try {
            command();
            return std::nullopt;
        } catch (const SMCError& error) {
            return error.what();
        }
    }

    // Only a reference, so the machine has to outlive the commander.
    Machine& machine;
};

TEST(Hwmon, DrivesTheSMCsFansHoweverManyOthersItCannotDrive) {
    Machine mac;
    buildIntelMac(mac.system);
    // This chip has a pwm1 and a pwm1_enable but neither fan1_manual nor fan1_output. Its fan and
    // the graphics card's are shown beside the SMC's two, four in all, and must neither be written
    // to nor keep the engine from driving the other two.
    mac.system.addChip(3, "platform/nct6775.656",
                       {{"name", "nct6779"},
                        {"temp1_label", "SYSTIN"},
                        {"temp1_input", "31000"},
                        {"fan1_input", "870"},
                        {"fan1_min", "0"},
                        {"pwm1", "153"},
                        {"pwm1_enable", "5"},
                        {"pwm1_mode", "1"}});
    const Attributes before = mac.system.files();
    SessionCommander commander(mac);
    FanControlEngine engine(commander, mac.clock, [] {});
    const auto tick = [&](CoolingMode mode) {
        bool isDone = false;
        engine.update({.mode = mode, .fixedSpeed = 0.5}, mac.snapshot(), [&] { isDone = true; });
        EXPECT_TRUE(isDone);
    };

    // Half speed lies halfway between a fan's minimum and maximum: 1200 + 0.5 * (6000 - 1200) =
    // 3600.
    tick(CoolingMode::fixed);
    EXPECT_EQ(engine.state(), FanControlEngine::State(FanControlEngine::Controlling{0.5}));
    EXPECT_EQ(
        mac.system.changesSince(before),
        (Attributes{{"fan1_manual", "1"}, {"fan1_output", "3600"}, {"fan2_manual", "1"}, {"fan2_output", "3600"}}));
    EXPECT_EQ(mac.snapshot().fans.size(), 4);

    tick(CoolingMode::automatic);
    EXPECT_EQ(engine.state(), FanControlEngine::State(FanControlEngine::System()));
    EXPECT_EQ(mac.system.changesSince(before), (Attributes{{"fan1_output", "3600"}, {"fan2_output", "3600"}}));
}

TEST(Hwmon, HandsTheFanBackWhenTheDriverRefusesItsTarget) {
    Machine mac;
    const Path target = buildIntelMac(mac.system) / "fan2_output";
    std::filesystem::remove(target);
    // Every write to /dev/full fails with "no space left on device", so the link stands for a
    // driver that refuses the value. It is in place before the files are recorded and does not
    // count as a change itself.
    std::filesystem::create_symlink("/dev/full", target);
    const Attributes before = mac.system.files();

    EXPECT_THROW(mac.session().setTarget(3600, 1, mac.clock.uptime()), SMCError);
    // A fan left in manual mode without a target would no longer follow the system, so a failed
    // command has to take back fan2_manual as well.
    EXPECT_THAT(mac.system.changesSince(before), IsEmpty());
}

TEST(Hwmon, FollowsTheTemperaturesWithoutKeepingDevicesAwake) {
    Machine laptop;
    buildPCLaptop(laptop.system);
    laptop.system.set("sys/devices/pci0/01.0", {{"power/runtime_status", "active"}});
    const auto celsius = [&](const char* id) {
        const auto reading = laptop.snapshot().reading(id);
        return reading ? std::optional(reading->celsius) : std::nullopt;
    };
    // This first snapshot reads the drive too, at the clock's start, and the drive's value is kept
    // from here on.
    EXPECT_EQ(celsius("smc.TG0D"), 51);

    laptop.system.set("sys/devices/pci0/01.0", {{"power/runtime_status", "suspended"}});
    laptop.system.set("sys/class/hwmon", {{"hwmon1/temp1_input", "45000"}, {"hwmon3/temp1_input", "99000"}});
    // After nine seconds the processor's new value shows at once, but the drive still has its old
    // 38.75, as it is not read at every snapshot. The sleeping graphics card has no reading at all
    // instead of its last one.
    laptop.clock.advance(9s);
    EXPECT_EQ(celsius("smc.TC0D"), 99);
    EXPECT_EQ(celsius("smc.TG0D"), std::nullopt);
    EXPECT_EQ(celsius("smc.TH00"), 38.75);

    laptop.system.set("sys/devices/pci0/01.0", {{"power/runtime_status", "active"}});
    // Ten seconds after its first reading the drive is read again and gives 45. The card shows in
    // the first snapshot after it woke.
    laptop.clock.advance(1s);
    EXPECT_EQ(celsius("smc.TG0D"), 51);
    EXPECT_EQ(celsius("smc.TH00"), 45);
}

TEST(Hwmon, ShowsTheSensorsOfADeviceOnceItWakes) {
    Machine laptop;
    buildPCLaptop(laptop.system);
    laptop.system.set("sys/devices/pci0/01.0", {{"power/runtime_status", "suspended"}});
    EXPECT_FALSE(laptop.snapshot().reading("smc.TG0D"));
    // Asked twice, since a sensor missed by the first search must not be given up for good. The
    // clock stands still throughout and nobody calls discover, so the monitor has to notice the
    // waking by itself.
    EXPECT_FALSE(laptop.snapshot().reading("smc.TG0D"));

    laptop.system.set("sys/devices/pci0/01.0", {{"power/runtime_status", "active"}});
    EXPECT_EQ(laptop.snapshot().reading("smc.TG0D").value().celsius, 51);
}

/// How long it took.
std::chrono::steady_clock::duration timeOf(const std::function<void()>& work) {
    // Uses the real clock and not the manual one, because a read that hangs takes real time while
    // the manual clock stands still.
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

TEST(Hwmon, AReadThatNeverReturnsCostsOnlyItsOwnReading) {
    Machine laptop;
    buildPCLaptop(laptop.system);
    // Opening a pipe that nobody writes waits as a driver that never answers does. The processor's package comes
    // before the stuck core, and another core after it.
    const Path stuck = laptop.system.root() / "sys/class/hwmon/hwmon3/temp2_input";
    std::filesystem::remove(stuck);
    ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
    const auto next = [&] {
        laptop.clock.advance(1s);
        return laptop.snapshot();
    };

    HardwareSnapshot snapshot;
    EXPECT_LT(timeOf([&] { snapshot = laptop.snapshot(); }), 1s);
    EXPECT_FALSE(snapshot.reading("smc.TC0C"));
    EXPECT_EQ(snapshot.reading("smc.TC0D").value().celsius, 62);
    EXPECT_EQ(snapshot.reading("smc.TG0D").value().celsius, 51);
    EXPECT_EQ(snapshot.fans.size(), 1);
    // From the next on, the chip's other cores are as current as ever, and the stuck one is not waited for again.
    for (int round = 0; round < 3; ++round) {
        // The value rises with each round, 61, 62 and 63, so a reading kept from an earlier
        // snapshot would be noticed.
        laptop.system.set("sys/class/hwmon/hwmon3", {{"temp10_input", std::to_string(61000 + round * 1000)}});
        EXPECT_LT(timeOf([&] { snapshot = next(); }), 400ms);
        EXPECT_EQ(snapshot.reading("smc.TC1C").value().celsius, 61 + round);
        EXPECT_TRUE(snapshot.reading("smc.TC0D"));
        EXPECT_FALSE(snapshot.reading("smc.TC0C"));
    }
    EXPECT_LT(timeOf([&] { (void)laptop.monitor().discover(); }), 200ms) << "Nor does searching again";

    // As at quit.
    std::optional<HardwareMonitor> other(std::in_place, laptop.hardware.interfaces(), laptop.clock);
    (void)other->snapshot(laptop.clock.now());
    // Destroying a monitor must not wait for a read that is still stuck, or quitting would hang
    // with it.
    EXPECT_LT(timeOf([&] { other.reset(); }), 200ms);

    // The driver answers at last, though a pipe never gives a number.
    const FileDescriptor writer(::open(stuck.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(writer);
    EXPECT_TRUE(eventually([&] { return next().reading("smc.TC1C").has_value(); }));
}

TEST(Hwmon, AFanAttributeThatNeverAnswersCostsOnlyTheReadingsOfItsChip) {
    // Knows the graphics card's fan by its 1100 turns, a speed that neither fan of the SMC has.
    const auto hasGraphicsFan = [](const HardwareSnapshot& snapshot) {
        return std::ranges::any_of(snapshot.fans, [](const FanStatus& fan) { return fan.currentRPM == 1100; });
    };
    // The drive is TH01 because the SMC's flash comes first as TH00. The drive has to keep that
    // number even while the SMC's chip is stuck.
    const auto hasDrive = [](const HardwareSnapshot& snapshot) { return snapshot.reading("smc.TH01").has_value(); };
    // Each case names one file to be replaced by a pipe and a check that finds something of
    // another chip. The lambdas around buildIntelMac drop the path it returns, since the pointer
    // wants a function that returns nothing.
    const struct {
        void (*build)(const FakeSystem&);
        const char* stuck;
        std::function<bool(const HardwareSnapshot&)> hasOtherChip;
    } cases[] = {
        {[](const FakeSystem& system) { (void)buildIntelMac(system); }, "hwmon2/device/fan1_min", hasGraphicsFan},
        {[](const FakeSystem& system) { (void)buildIntelMac(system); }, "hwmon2/device/fan2_max", hasGraphicsFan},
        {[](const FakeSystem& system) { (void)buildIntelMac(system); }, "hwmon2/device/fan1_output", hasGraphicsFan},
        {[](const FakeSystem& system) { (void)buildIntelMac(system); }, "hwmon2/device/fan2_manual", hasGraphicsFan},
        {buildAppleSiliconMac, "hwmon1/fan1_min", hasDrive},
        {buildAppleSiliconMac, "hwmon1/fan1_max", hasDrive},
    };
    for (const auto& [build, stuckFile, hasOtherChip] : cases) {
        SCOPED_TRACE(stuckFile);
        Machine mac;
        build(mac.system);
        const Path stuck = mac.system.root() / "sys/class/hwmon" / stuckFile;
        std::filesystem::remove(stuck);
        ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);

        HardwareSnapshot snapshot;
        EXPECT_LT(timeOf([&] { snapshot = mac.snapshot(); }), 1s);
        EXPECT_TRUE(hasOtherChip(snapshot));
        mac.clock.advance(1s);
        // The second snapshot has a shorter limit than the first: once a file is known to be
        // stuck, it must not be waited for again.
        EXPECT_LT(timeOf([&] { snapshot = mac.snapshot(); }), 200ms);
        EXPECT_TRUE(hasOtherChip(snapshot));
    }
}

/// An ACPI battery that reports charge, as drivers/acpi/battery.c lays it out, but for the attributes that the test
/// puts pipes in place of.
const Attributes acpiChargeBattery{{"type", "Battery"},
                                   {"present", "1"},
                                   {"technology", "Li-ion"},
                                   {"cycle_count", "0"},
                                   {"voltage_min_design", "11100000"},
                                   {"voltage_now", "12300000"},
                                   {"charge_full_design", "5800000"},
                                   {"charge_full", "5200000"},
                                   {"charge_now", "2600000"},
                                   {"capacity", "50"},
                                   {"capacity_level", "Normal"},
                                   {"model_name", "DELL 7FHHV"},
                                   {"manufacturer", "SMP"},
                                   {"serial_number", "4751"}};

TEST(Supplies, ABatteryOrAdapterThatIsSlowToAnswerHoldsUpNeitherTheSnapshotsNorTheFans) {
    Machine mac;
    buildIntelMac(mac.system);
    const Path supplies = mac.system.root() / "sys/class/power_supply";
    mac.system.addSupply("ADP1", {{"type", "Mains"}});
    mac.system.addSupply("BAT0", acpiChargeBattery);
    // Each is let go after two seconds, as a slow embedded controller answers.
    std::list<NamedPipe> pipes;
    for (const char* file : {"ADP1/online", "BAT0/current_now", "BAT0/status"})
        pipes.emplace_back(supplies / file);
    SessionCommander commander(mac);
    FanControlEngine engine(commander, mac.clock, [] {});
    const Attributes before = mac.system.files();
    HardwareSnapshot snapshot;
    // One second of the app's life: a snapshot that has to arrive in time, whatever the supplies
    // are doing, and an update of the engine with it. As it runs inside the waiting loops below,
    // its checks hold for every round and not only for the last.
    const auto tick = [&] {
        mac.clock.advance(1s);
        EXPECT_LT(timeOf([&] { snapshot = mac.snapshot(); }), AttributeReader::usualPatience + 100ms);
        bool isDone = false;
        engine.update({.mode = CoolingMode::max}, snapshot, [&] { isDone = true; });
        EXPECT_TRUE(isDone);
        EXPECT_EQ(engine.state(), FanControlEngine::State(FanControlEngine::Controlling{1}));
        // Full speed is the fan's maximum, 6000. It has to stay in force while the supplies are
        // silent.
        EXPECT_EQ(mac.system.changesSince(before).at("fan2_output"), "6000");
    };

    tick();
    EXPECT_EQ(snapshot.fans.size(), 3);
    EXPECT_TRUE(snapshot.battery && !snapshot.battery->isResponding) << "It has not answered yet, and is there";
    ASSERT_TRUE(eventually([&] {
        tick();
        return snapshot.battery && snapshot.battery->isResponding;
    }));
    // The charge is measured against what the battery holds today and not against its design:
    // 2600000 / 5200000 = 0.5, where the design's 5800000 would give about 0.45.
    EXPECT_EQ(snapshot.battery->charge, 0.5);

    // A mouse comes with a battery, at the same moment as a second battery and an adapter that are slow too.
    mac.system.addSupply("hid-00:1f:20:5a:3c:71-battery", {{"type", "Battery"},
                                                           {"scope", "Device"},
                                                           {"status", "Discharging"},
                                                           {"capacity", "40"},
                                                           {"model_name", "MX Master 3"}});
    Attributes second = acpiChargeBattery;
    // Makes the second battery full. Both hold the same, so together they have (2600000 + 5200000)
    // / (2 * 5200000) = 0.75.
    second["charge_now"] = "5200000";
    mac.system.addSupply("BAT1", second);
    mac.system.addSupply("ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"usb_type", "[C] PD PD_PPS"}});
    for (const char* file : {"ucsi-source-psy-USBC000:001/online", "BAT1/current_now", "BAT1/status"})
        pipes.emplace_back(supplies / file);
    mac.monitor().invalidateBattery();
    // The battery that answers never stands for both meanwhile: the whole is not responding until both have answered.
    ASSERT_TRUE(eventually([&] {
        tick();
        EXPECT_TRUE(snapshot.battery && !snapshot.battery->parts.empty()) << "BAT0 was shown as the whole";
        return snapshot.battery && snapshot.battery->isResponding;
    }));
    EXPECT_EQ(snapshot.battery->charge, 0.75);
    // The mouse's battery has the scope "Device" and is no part of the computer's own, so two
    // parts remain. Counting its 40 percent would also spoil the 0.75 above.
    EXPECT_EQ(snapshot.battery->parts.size(), 2);
}

TEST(Hwmon, AnAMDProcessorsDieIsTheTemperatureOfItsDieAndNotTheOneThatSteersItsFans) {
    // The die's value is Tdie where there is one, 45 and not 65 on the first model, and otherwise
    // Tctl, as the 61 on the second. With two nodes the dies are numbered, and the core dies count
    // on from one node to the next: the second node's first is Tp02.
    const struct {
        const char* model;
        std::vector<K10temp> nodes;
        std::vector<std::string> sensors;
    } cases[] = {
        {"Ryzen 7 1700X", {{65, 45, {}}}, {"smc.TC0D | CPU Die | cpu | 45"}},
        {"Ryzen 9 3900X",
         {{61, {}, {58, 55}}},
         {"smc.TC0D | CPU Die | cpu | 61", "smc.Tp00 | CPU 1 | cpu | 58", "smc.Tp01 | CPU 2 | cpu | 55"}},
        {"Threadripper 1950X",
         {{72, 45, {}}, {71, 44, {}}},
         {"smc.TC0D | CPU Die 1 | cpu | 45", "smc.TC1D | CPU Die 2 | cpu | 44"}},
        {"two EPYC 7252",
         {{50, {}, {48, 47}}, {52, {}, {49, 46}}},
         {"smc.TC0D | CPU Die 1 | cpu | 50", "smc.TC1D | CPU Die 2 | cpu | 52", "smc.Tp00 | CPU 1 | cpu | 48",
          "smc.Tp01 | CPU 2 | cpu | 47", "smc.Tp02 | CPU 3 | cpu | 49", "smc.Tp03 | CPU 4 | cpu | 46"}},
    };
    for (const auto& [model, nodes, sensors] : cases) {
        Machine machine;
        Machine rebooted;
        buildAMDMachine(machine.system, nodes);
        // Swaps the hwmon numbers of the models with two nodes. Their names must follow the PCI
        // address and stay as they were.
        buildAMDMachine(rebooted.system, nodes, 1);
        EXPECT_EQ(machine.sensors(), sensors) << model;
        EXPECT_EQ(rebooted.sensors(), sensors) << model;
    }

    // Before Zen, the one temperature has no label.
    Machine phenom;
    phenom.system.addChip(0, "pci0000:00/0000:00:18.3",
                          {{"name", "k10temp"},
                           {"temp1_input", "41000"},
                           {"temp1_max", "70000"},
                           {"temp1_crit", "90000"},
                           {"temp1_crit_hyst", "87000"}});
    // The limits, temp1_max and those beside it, must not show up as sensors.
    EXPECT_THAT(phenom.sensors(), ElementsAre("smc.TC0D | CPU Die | cpu | 41"));
}

TEST(Hwmon, FindsANewChipWhenAskedToSearchAgain) {
    Machine mac;
    buildAppleSiliconMac(mac.system);
    EXPECT_EQ(mac.sensors().size(), 7);

    mac.system.addChip(2, "pci0/18.3", {{"name", "k10temp"}, {"temp1_label", "Tctl"}, {"temp1_input", "66000"}});
    // The search itself returns the new list, and the next snapshot has to use it: the seven
    // sensors from before and the processor's. The drive keeps its id TH01.
    EXPECT_EQ(mac.monitor().discover().size(), 8);
    EXPECT_THAT(mac.sensors(), IsSupersetOf({"smc.TC0D | CPU Die | cpu | 66", "smc.TH01 | SSD 2 | storage | 31"}));
}

TEST(Hwmon, AVirtualMachineHasNothing) {
    Machine machine;
    // No chip and no supply was added, so the folders a search would look through have nothing to
    // offer. That must give empty lists and no battery, not an error.
    const HardwareSnapshot snapshot = machine.snapshot();
    EXPECT_FALSE(machine.monitor().hasSMC());
    EXPECT_THAT(snapshot.readings, IsEmpty());
    EXPECT_THAT(snapshot.fans, IsEmpty());
    EXPECT_EQ(snapshot.battery, std::nullopt);
}

} // namespace
} // namespace kelvra
