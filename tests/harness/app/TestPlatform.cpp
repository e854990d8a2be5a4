/*
 * Joins the fakes, the simulated Mac and the manual clock into the platform that the app is built
 * on, and keeps chosen processes busy. Their CPU time is not added as the clock moves but caught
 * up later, from the process table's hook and before a change of rate.
 */
#include "tests/harness/app/TestPlatform.h"

#include <algorithm>

namespace kelvra {

namespace {

Bundle testBundle() {
    using namespace std::string_literals;
    return {.path = "/Applications/Kelvra.app",
            .info = {{"CFBundleIdentifier", "kelvra-app"s},
                     {"CFBundleShortVersionString", "1.2.3"s},
                     {"CFBundleVersion", "42"s},
                     {std::string(updateFeedKey), "https://kelvra.example/updates.json"s}}};
}

} // namespace

TestPlatform::TestPlatform(SimulatedModel model)
    : mac(clock, model), bundle(testBundle()), user{.loginName = "jappleby",
                                                    .homeFolder = home.path(),
                                                    .applicationSupportFolder = home / "Application Support"} {
    processes.afterListing = [this](std::size_t) { runBusyProcesses(); };
}

Platform TestPlatform::platform() {
    // Replacements are read here, so a test must set them before the app is made.
    return {.bundle = bundle,
            .user = user,
            .clock = clock,
            .mainQueue = *mainQueue,
            .log = log,
            .hardware = devices.hardware(),
            .powerSupply = replacements.powerSupply ? *replacements.powerSupply : power,
            .sleep = replacements.sleep ? *replacements.sleep : power,
            .processes = processes,
            .connector = helper,
            .serviceManager = helper,
            .scripts = helper,
            .restarter = restarter,
            .application = replacements.application ? *replacements.application : application,
            .appearance = appearance,
            .defaults = replacements.defaults ? *replacements.defaults : defaults,
            .dialogs = dialogs,
            .loginItem = loginItem,
            .notifications = notifications,
            .workspace = workspace,
            .makeUpdater = FakeUpdater::factory(updater)};
}

void TestPlatform::keepBusy(const std::string& executable, double cpuPercent) {
    // Time up to now is charged at the old rate before the new one takes over.
    runBusyProcesses();
    auto& table = processes.processes;
    auto process = std::ranges::find(table, executable, [](const auto& entry) { return entry.second.path; });
    if (process == table.end()) {
        // An empty table starts at 1000, and otherwise the last id in it plus one is free: after
        // 1000 and 1005 comes 1006.
        const std::int32_t pid = table.empty() ? 1000 : table.rbegin()->first + 1;
        process = table.insert({pid, {.path = executable}}).first;
    }
    cpuPercentByPID_[process->first] = cpuPercent;
}

void TestPlatform::runBusyProcesses() {
    // The exchange moves the mark to now, so no stretch is charged twice. At 50 percent, 10 s
    // since the last mark come to 5 s of CPU time.
    const Seconds elapsed = clock.uptime() - std::exchange(busyProcessesRanUntil_, clock.uptime());
    // A process that is gone from the table is passed over, though its rate is kept.
    for (const auto& [pid, cpuPercent] : cpuPercentByPID_)
        if (processes.processes.contains(pid))
            processes.run(pid, elapsed * cpuPercent / 100);
}

} // namespace kelvra
