/*
 * Measures Kelvra's CPU time, memory and launches beside htop and a bare window, and prints each
 * figure with the highest ratio it may have. The launches, the bare window and three scenarios run
 * as processes of their own, on simulated laptops that replace each other. The long day comes last
 * and runs inside this process. Objects stand for running programs here, so the order of
 * declarations decides what starts first and what is stopped last.
 */
#include "tools/footprint/Footprint.h"

#include "Kelvra/views/root/RootView.h"
#include "support/Numbers.h"
#include "tests/harness/Environment.h"
#include "tests/harness/desktop/PrivateBus.h"
#include "tests/harness/desktop/TrayDesktop.h"
#include "tools/footprint/Htop.h"
#include "tools/footprint/Interruption.h"
#include "tools/footprint/Laptop.h"
#include "tools/footprint/LongDay.h"
#include "tools/footprint/ProcessCosts.h"
#include "tools/footprint/ShownProgram.h"

#include <fmt/core.h>

#include <sys/sysinfo.h>

#include <cmath>

namespace kelvra {
namespace {

/// Until the launch, the first readings and the taking over of the fans are behind it.
constexpr Seconds settlingTime = 6s;
/// Taken in turn, so that temperatures and fans never come to rest, under the firmware's lazy curve either.
constexpr std::array loads{"load=0.75", "load=0.45", "load=0.7", "load=0.3"};
// A round of the four loads takes 40 s, so a shorter span does not meet them all.
constexpr Seconds loadDuration = 10s;
// Odd, so that the median is a launch that took place.
constexpr int launchCount = 11;
/// Of the heap, about a byte for each tick of the day.
constexpr double memoryNoise = 1.02;

// Says whether the app's window is closed before the measuring or stays as the launch left it.
enum class Window { closed, overview };

// A figure and its yardstick share the unit. The target is met while the first divided by the
// second is at most highestRatio.
struct Row {
    const char* what;
    const char* unit;
    double kelvra;
    const char* yardstickName;
    double yardstick;
    double highestRatio;
};

struct Costs {
    /// Of app and helper together. Both in milliseconds a second.
    double cpu = 0;
    // Taken over the same span as Kelvra's, so that both had the same machine to cope with.
    double htopCPU = 0;
    double appMebibytes = 0;
    double helperMebibytes = 0;
};

struct LaunchTimes {
    std::vector<Seconds> kelvra;
    std::vector<Seconds> bareWindow;
};

CoolingSettings smartCurve() {
    return {.mode = CoolingMode::curve};
}

CoolingSettings unprotected() {
    return {.automaticHeatProtection = false};
}

ShownProgram launchKelvra() {
    return ShownProgram({buildFolder() / "simulated/Kelvra.app/Kelvra"});
}

// Gets the size of Kelvra's own window, as a window's memory grows with its area.
ShownProgram launchBareWindow() {
    return ShownProgram({buildFolder() / "tools/footprint/kelvra-bare-window",
                         std::to_string(RootView::defaultSize.width()),
                         std::to_string(RootView::defaultSize.height())});
}

/// htop's cost grows with the processes and the threads.
void printMachine() {
    // Only the folders of processes have a number for a name in /proc.
    const auto processes = std::ranges::count_if(
        entryNames("/proc"), [](const std::string& name) { return parseNumber<pid_t>(name).has_value(); });
    // On Linux, procs counts threads too. The loads are fixed-point numbers: with a shift of 16,
    // 98304 means 1.5.
    struct sysinfo machine {};
    ::sysinfo(&machine);
    fmt::print("  {} processes and {} threads on this machine, whose load is {:.1f}\n", processes, machine.procs,
               static_cast<double>(machine.loads[0]) / (1 << SI_LOAD_SHIFT));
}

// Changes the load as time passes and checks each second who drives the fans. After 25 s, 2.5 is
// rounded down to 2, which picks load=0.7, and after 40 s the first load returns. The span has to
// be above zero, as the lowest and highest values need a reading to come from.
void putToWork(SimulatedMac& mac, Seconds span, CoolingMode mode) {
    std::vector<double> temperatures;
    std::vector<double> speeds;
    for (Seconds passed = 0s; passed < span; passed += 1s) {
        mac.set(loads[roundedToInteger(std::floor(passed / loadDuration)) % loads.size()]);
        restUnlessInterrupted(1s);
        const SimulatedMac::Status status = mac.status();
        // Counts the fans whose isManual equals what the mode calls for: all have to be manual
        // when it requires the helper, and none when it does not.
        if (std::ranges::count(status.fans, requiresHelper(mode), &SimulatedFan::isManual) != std::ssize(status.fans))
            throw std::runtime_error("The fans are in the wrong hands");
        temperatures.push_back(status.cpu);
        speeds.push_back(status.fans.front().rpm);
    }
    fmt::print("  CPU {:.0f} to {:.0f} °C, fans {:.0f} to {:.0f} rpm\n", std::ranges::min(temperatures),
               std::ranges::max(temperatures), std::ranges::min(speeds), std::ranges::max(speeds));
}

Costs measureCosts(const char* title, const CoolingSettings& cooling, Window window, Seconds span) {
    fmt::print("{}, for {:.0f} s\n", title, span.count());
    // Comes before the app, which takes its home and settings from it, and so goes after the app
    // and htop have been stopped.
    Laptop laptop(cooling);
    ShownProgram app = launchKelvra();
    if (window == Window::closed)
        app.closeWindow();
    const Htop htop;
    restUnlessInterrupted(settlingTime);
    const std::optional<pid_t> helper = laptop.mac().helperPid();
    if (!helper)
        throw std::runtime_error("The helper does not run");

    // These are totals since each process began. Only the difference between two readings belongs
    // to the span, which leaves out the launch and the settling.
    const auto kelvraTime = [&] { return cpuTime(app.pid()) + cpuTime(*helper); };
    const Seconds kelvraBefore = kelvraTime();
    const Seconds htopBefore = cpuTime(htop.pid());
    putToWork(laptop.mac(), span, cooling.mode);
    // With 0.12 s of CPU time in a span of 60 s, this is 120 ms / 60 = 2 ms a second.
    const Costs costs{.cpu = (kelvraTime() - kelvraBefore) / 1ms / span.count(),
                      .htopCPU = (cpuTime(htop.pid()) - htopBefore) / 1ms / span.count(),
                      .appMebibytes = residentMebibytes(app.pid()),
                      .helperMebibytes = residentMebibytes(*helper)};
    printMachine();
    return costs;
}

double measureBareWindowMebibytes() {
    const Laptop laptop({});
    const ShownProgram bareWindow = launchBareWindow();
    restUnlessInterrupted(settlingTime);
    return residentMebibytes(bareWindow.pid());
}

LaunchTimes measureLaunches() {
    fmt::print("Launching each {} times, in turn\n", launchCount);
    const Laptop laptop({});
    LaunchTimes times;
    for (int launch = 0; launch < launchCount; ++launch) {
        // The program is a temporary that ends with this statement, so it has been stopped before
        // the next one starts. Taking turns lets a change in the machine's pace fall on both.
        times.kelvra.push_back(launchKelvra().launchTime());
        times.bareWindow.push_back(launchBareWindow().launchTime());
    }
    return times;
}

// Takes a copy, as it sorts. Of 11 times it returns the one at index 5, with five on either side.
// The list must not be empty.
double medianMilliseconds(std::vector<Seconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2] / 1ms;
}

void printTable(std::initializer_list<Row> rows) {
    fmt::print("\n{:<46}{:>8}{:<6}{:>21}{:>9}{:>9}\n", "", "Kelvra", "", "compared with", "ratio", "at most");
    for (const Row& row : rows) {
        // 2 ms/s beside htop's 8 gives 0.25, which meets a limit of 1/3 and misses one of 1/8. A
        // miss is only printed.
        const double ratio = row.kelvra / row.yardstick;
        fmt::print("{:<46}{:>8.3f} {:<5}{:>12}{:>9.3f}{:>9.3f}{:>9.3f}  {}\n", row.what, row.kelvra, row.unit,
                   row.yardstickName, row.yardstick, ratio, row.highestRatio,
                   ratio <= row.highestRatio ? "met" : "MISSED");
    }
    fmt::print("\nKelvra's CPU is that of app and helper together. Automatic is without heat protection.\n");
}

} // namespace

void printFootprint(Seconds span) {
    leaveTheDesktop();
    const TemporaryFolder home;
    moveHomeTo(home.path());
    // The bus comes before the tray and the programs, and outlives them.
    const PrivateBus bus;
    TrayDesktop desktop;
    desktop.startTray();

    const LaunchTimes launches = measureLaunches();
    const double bareWindow = measureBareWindowMebibytes();
    const Costs curve = measureCosts("Window closed, Smart Curve", smartCurve(), Window::closed, span);
    const Costs closed = measureCosts("Window closed, Automatic", unprotected(), Window::closed, span);
    const Costs overview = measureCosts("Overview visible, Automatic", unprotected(), Window::overview, span);
    fmt::print("A day on a manual clock, opening and closing every screen\n");
    // Each laptop moved the home to a folder that went away with it, so the long day needs this
    // one set again.
    moveHomeTo(home.path());
    const auto [early, late] = liveThroughADay();

    printTable({
        {"CPU, window closed, Smart Curve in control", "ms/s", curve.cpu, "htop", curve.htopCPU, 1.0 / 3},
        {"CPU, window closed, Automatic", "ms/s", closed.cpu, "htop", closed.htopCPU, 1.0 / 8},
        {"CPU, Overview visible, Automatic", "ms/s", overview.cpu, "htop", overview.htopCPU, 1},
        {"Resident memory, Overview visible", "MiB", overview.appMebibytes, "bare window", bareWindow, 1.75},
        {"Resident memory of the helper", "MiB", curve.helperMebibytes, "bare window", bareWindow, 1.0 / 5},
        {"Launch to window shown, median", "ms", medianMilliseconds(launches.kelvra), "bare window",
         medianMilliseconds(launches.bareWindow), 2},
        {"Resident memory at hour 24", "MiB", late.resident, "hour 2", early.resident, memoryNoise},
        {"Heap in use at hour 24", "MiB", late.heap, "hour 2", early.heap, memoryNoise},
    });
}

} // namespace kelvra
