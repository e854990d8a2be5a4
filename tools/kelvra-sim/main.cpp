/*
 * Carries out one command on the simulated Mac in the shared folder: start it over, change its
 * settings or print its state. Answers go to stdout. A failure travels as an exception to the
 * entry point, which prints it to stderr and returns 1, so a script can tell it from an answer.
 */
#include "platform/common/SystemClock.h"
#include "platform/simulated/SimulatedMac.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <span>
#include <system_error>

namespace kelvra {
namespace {

constexpr std::string_view help = R"(Works the simulated Mac on which the simulated Kelvra.app runs.

  kelvra-sim reset [MODEL]     start over as laptop (default), desktop, legacy, fanless or bare
  kelvra-sim set NAME=VALUE…   takes effect in the running programs
  kelvra-sim status            the CPU, the helper and the fans, as JSON

  NAME      VALUE, default first
  load      host (this machine's CPU load), or 0…1
  cpu       free, or the °C at which the hottest CPU sensor is held
  power     adapter, battery
  thermal   nominal, fair, serious, critical
  asleep    no, yes
  helper    none, awaiting-approval, enabled
  fault     none, sensors, limits, writes, mode-switch
  battery   normal, not-responding, charge-unknown
)";

// The error takes the accepted names from the enum's own texts, so the message follows the enum.
SimulatedModel modelNamed(std::string_view name) {
    if (const auto model = fromRawValue<SimulatedModel>(name))
        return *model;
    throw std::invalid_argument(fmt::format("there is no model {}; use one of {}", quotedText(name),
                                            fmt::join(RawValues<SimulatedModel>::texts, ", ")));
}

// Builds one line of JSON by hand, so doubled braces stand for single ones in the output. Without
// a helper its pid is null, and without fans the array is empty.
void printStatus(const SimulatedMac::Status& status) {
    std::vector<std::string> fans;
    fans.reserve(status.fans.size());
    for (const SimulatedFan& fan : status.fans)
        fans.push_back(fmt::format(R"({{"manual": {}, "target": {:.0f}, "rpm": {:.0f}, "min": {}, "max": {}}})",
                                   fan.isManual, fan.targetRPM, fan.rpm, SimulatedFan::minimumRPM,
                                   SimulatedFan::maximumRPM));
    fmt::print("{{\"cpu\": {:.1f}, \"helperPid\": {}, \"fans\": [{}]}}\n", status.cpu,
               status.helperPid ? std::to_string(*status.helperPid) : "null", fmt::join(fans, ", "));
}

void run(std::string_view command, std::span<char*> arguments) {
    // Answered before the simulated Mac is opened, so help does not touch the shared folder.
    if (command == "--help" || command == "-h" || command == "help")
        return fmt::print("{}", help);

    const SystemClock clock;
    SimulatedMac mac(clock, SimulatedMac::sharedFolder());
    if (command == "reset" && arguments.size() <= 1) {
        mac.reset(arguments.empty() ? SimulatedModel::laptop : modelNamed(arguments[0]));
    } else if (command == "set" && !arguments.empty()) {
        mac.changeSettings([&](SimulatedSettings& settings) {
            for (const char* assignment : arguments)
                settings.apply(assignment);
        });
    } else if (command == "status" && arguments.empty()) {
        printStatus(mac.status());
    } else {
        // A known command with the wrong number of operands ends here too, such as reset with two
        // models or set with none.
        throw std::invalid_argument("use reset [MODEL], set NAME=VALUE…, status or --help");
    }
}

} // namespace
} // namespace kelvra

int main(int argc, char** argv) {
    try {
        // For "set load=1" argc is 3, and leaving out two entries keeps only the assignment.
        // Without a command argc is 1, so the span is cut at 1, its end, and stays empty.
        kelvra::run(argc > 1 ? argv[1] : "", std::span(argv, argc).subspan(std::min(argc, 2)));
        // Output lost to a full disk or a closed pipe would otherwise pass for an empty answer.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw std::system_error(errno, std::generic_category(), "could not write the output");
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "kelvra-sim: {}\n", error.what());
        return 1;
    }
}
