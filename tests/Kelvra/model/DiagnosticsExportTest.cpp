/*
 * Exports diagnostics through the model's save dialog and reads the written file back. The tests
 * pin the report's layout, how settings are spelled out, which personal details are replaced,
 * which log lines are included and what happens when saving is cancelled or fails. Two helpers,
 * anonymized() and recentLog(), are also tested directly, where edge cases are easier to set up.
 */
#include "Kelvra/model/DiagnosticsExport.h"

#include "tests/harness/Environment.h"
#include "tests/harness/app/TestApp.h"

#include <gmock/gmock.h>

#include <regex>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct Diagnostics : testing::Test, TestApp {
    Diagnostics() { dialogs.saveLocation = home / "report.txt"; }

    // Reads the same path whatever the dialog answered, so an empty string means that no report
    // has been written there.
    std::string exported() {
        model().saveDiagnostics();
        settle();
        return readFile(home / "report.txt").value_or("");
    }
};

TEST_F(Diagnostics, TheLaptopsReportHasEverySectionInItsLayout) {
    mac.set("helper=enabled");
    mac.set("cpu=60");
    launch();
    // The lists of temperatures are cut down to the hottest sensor and the one that reads nothing.
    const std::regex otherTemperatures(
        R"((?!.*Tp09|Tz11)(.{10} .{28} .{26} [ \d]{4}\.\d °C|T.{3}  flt   [ \d]{6}\.\d\d))");
    std::string report;
    std::istringstream lines(exported());
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, otherTemperatures))
            report += line + '\n';
    EXPECT_EQ(report, R"(## Kelvra diagnostics
Created:         2026-12-21T12:00:00Z
Kelvra:          1.2.3
Helper:          ready
Fan control:     macOS in control
Cooling mode:    automatic
Curve:           balanced
Temperature target: 80.0 °C
Follows:         hottestCPU
Fixed speed:     50%
Power profiles:  off
Update every:    2.0 s

## Mac
Model:           SimulatedLaptop1,1
Chip:            Simulated chip
Architecture:    arm64
Cores:           14 (10 performance, 4 efficiency)
Memory:          16 GB
macOS:           Version 14.5 (simulated)
Thermal state:   nominal
SMC:             available

## Fans (2)
0 Fan 1: 1200 rpm (min 1200, max 6000, target 1200, auto)
1 Fan 2: 1200 rpm (min 1200, max 6000, target 1200, auto)

## Sensors (51, 6 unidentified)
cpu        CPU 3                        smc.Tp09                     60.0 °C

## Power
System:          8.6 W
Battery health:  93% (normal)
Cycles:          187 of 1000
Charge:          78%, charging, plugged in
Battery power:   +30.8 W
Adapter:         96 W

## SMC fan and temperature keys
FNum  ui8        2.00  02
F0Ac  flt     1200.00  00 00 96 44
F0Mn  flt     1200.00  00 00 96 44
F0Mx  flt     6000.00  00 80 bb 45
F0Tg  flt     1200.00  00 00 96 44
F0Md  ui8        0.00  00
F1Ac  flt     1200.00  00 00 96 44
F1Mn  flt     1200.00  00 00 96 44
F1Mx  flt     6000.00  00 80 bb 45
F1Tg  flt     1200.00  00 00 96 44
F1Md  ui8        0.00  00
Ftst  ui8        0.00  00
Tp09  flt       60.00
Tz11  flt        0.00

## Recent log
12:00:00 [helper] Helper: ready
12:00:00 [model] Fan control: macOS in control (mode automatic)

## Privacy
This report has no serial number, user name, file paths or list of apps.
)");
}

TEST_F(Diagnostics, TheDetailsSpellOutTheUsersOwnSettings) {
    // The values show how numbers are shortened: 72.9 degrees is cut to 72°, while 0.125 and 0.675
    // are rounded to 13% and 68%. The quotes in the sensor's name must come out escaped.
    preferences().setCooling({.mode = CoolingMode::curve,
                              .preset = CurvePreset::custom,
                              .customCurve = FanCurve({{45, 0}, {72.9, 0.125}, {92, 1}}),
                              .source = ChosenSensor{"hid.a \"b\""},
                              .fixedSpeed = 0.675,
                              .targetCelsius = 72.5});
    // The profiles are enabled without choosing any, so the report shows the defaults: automatic
    // on battery and curve on the adapter.
    preferences().setPowerProfiles({.isEnabled = true});
    preferences().setRefreshInterval(5s);
    launch();
    EXPECT_THAT(exported(), HasSubstr(R"x(Helper:          notInstalled
Fan control:     macOS in control (no temperature data)
Cooling mode:    curve
Curve:           custom: 45°=0% 72°=13% 92°=100%
Temperature target: 72.5 °C
Follows:         sensor(id: "hid.a \"b\"")
Fixed speed:     68%
Power profiles:  battery automatic, adapter curve
Update every:    5.0 s

)x"));
}

TEST_F(Diagnostics, TheReportNamesNeitherTheUserNorTheHomeFolder) {
    // A plain file with the folder's name keeps the log folder from being created, which puts an
    // error message with a full path into the report.
    home.write("Application Support", "a file in the folder's place");
    // This message carries both the login name and a path in the home folder, so one line shows
    // both replacements.
    helper.registration = ServiceManager::Outcome::failure("jappleby may not run " + (home / "tool").string());
    preferences().setLoggingEnabled(true);
    launch();
    model().helper().install();
    advance(1s);
    const std::string report = exported();
    EXPECT_THAT(report, HasSubstr("\nHelper error:    <user> may not run ~/tool\n"));
    EXPECT_THAT(report, testing::ContainsRegex("CSV logging failed: [^\n]*~/Application Support/Kelvra/Logs"));
    EXPECT_THAT(report, Not(testing::AnyOf(HasSubstr(user.loginName), HasSubstr(home.path().string()))));
}

TEST(Anonymizing, ReplacesTheHomeFolderFirstAndNothingThatWouldGarbleTheText) {
    // The home folder has to go first: replacing \"ann\" first would turn the path into
    // /home/<user>, which no longer matches. The login is replaced inside words too, hence
    // c<user>ot. A home of \"/\" is ignored, since it would match each slash, and empty values
    // replace nothing.
    const struct {
        const char *login, *home, *expected;
    } cases[] = {{"ann", "/home/ann", "~/x c<user>ot"},
                 {"ann", "/home/ann/", "~/x c<user>ot"},
                 {"ann", "/", "/home/<user>/x c<user>ot"},
                 {"", "", "/home/ann/x cannot"}};
    for (const auto& [login, home, expected] : cases)
        EXPECT_EQ(anonymized("/home/ann/x cannot", {.loginName = login, .homeFolder = home}), expected);
}

TEST_F(Diagnostics, TheRecentLogIsTheAppsNewestThreeHundredLinesOfTwoHours) {
    const Logger logger(log, "kelvra-app", "model");
    logger.notice("too old");
    // One second more than two hours puts the first line just outside the window.
    advance(2h + 1s);
    logger.error("recent");
    Logger(log, "brisko-app.helper", "service").notice("not the app's");
    EXPECT_THAT(recentLog(log, clock.now(), user), ElementsAre("02:00:01 [model] recent"));

    // Together with \"recent\" there are now 301 lines in the window, so the oldest is dropped and
    // the list runs from 1 to 300.
    for (int line = 1; line <= 300; ++line)
        logger.notice(std::to_string(line));
    const auto locale = withLocale("fi_FI.UTF-8");
    const auto zone = withTimeZone("America/Chicago");
    const auto lines = recentLog(log, clock.now(), user);
    ASSERT_EQ(lines.size(), 300U);
    // The clock stands at 14:00:01 UTC, which is 08:00:01 in Chicago in December, and the Finnish
    // locale writes the time with dots.
    EXPECT_EQ(lines.front(), "08.00.01 [model] 1");
    EXPECT_EQ(lines.back(), "08.00.01 [model] 300");
}

TEST_F(Diagnostics, OnlyAReportThatWasWrittenIsRevealed) {
    const auto zone = withTimeZone("Pacific/Kiritimati");
    // An empty location stands for a cancelled panel, which is no error and writes nothing.
    dialogs.saveLocation.reset();
    EXPECT_EQ(exported(), "");
    EXPECT_EQ(dialogs.savePanels.at(0).suggestedName, "Kelvra Diagnostics 2026-12-21.txt");
    EXPECT_TRUE(dialogs.errors.empty());

    // The parent folder does not exist, so the write fails; the user sees the error and no file is
    // revealed.
    dialogs.saveLocation = home / "missing/report.txt";
    exported();
    EXPECT_THAT(dialogs.errors, ElementsAre(HasSubstr("No such file")));
    EXPECT_TRUE(workspace.revealed.empty());

    dialogs.saveLocation = home / "report.txt";
    EXPECT_NE(exported(), "");
    EXPECT_THAT(workspace.revealed, ElementsAre(home / "report.txt"));
}

} // namespace
} // namespace kelvra
