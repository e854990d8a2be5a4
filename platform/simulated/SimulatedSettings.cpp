/*
 * Parses one textual assignment and stores it in the matching setting. The text is split into a
 * name and a value, the name picks the field, and the field's type picks the conversion. A
 * conversion either returns a valid value or throws a message that names the accepted ones, so a
 * refused assignment leaves the settings unchanged.
 */
#include "platform/simulated/SimulatedSettings.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace kelvra {

namespace {

// Both are views into the caller's text, so this must not outlive it.
struct Assignment {
    std::string_view name;
    std::string_view value;

    // Never returns, which is why the conversions below may end with a call to it.
    [[noreturn]] void refuse(std::string_view expected) const {
        throw std::invalid_argument(fmt::format("{} cannot be {}; use {}", name, quotedText(value), expected));
    }

    template <HasRawValues Enum>
    [[nodiscard]] Enum asCase() const {
        if (const auto found = fromRawValue<Enum>(value))
            return *found;
        refuse(fmt::format("one of {}", fmt::join(RawValues<Enum>::texts, ", ")));
    }

    // Empty stands for the word, not for an error: for `load`, "host" gives empty, "0.5" gives
    // 0.5, and "2" is refused.
    [[nodiscard]] std::optional<double> asNumberOr(std::string_view word, ClosedRange<double> range) const {
        if (value == word)
            return std::nullopt;
        if (const auto number = parseNumber<double>(value); number && range.contains(*number))
            return number;
        refuse(fmt::format("{} or a number from {} to {}", word, range.lower, range.upper));
    }

    [[nodiscard]] bool asBoolean() const {
        if (value != "yes" && value != "no")
            refuse("no or yes");
        return value == "yes";
    }
};

} // namespace

void SimulatedSettings::apply(std::string_view assignment) {
    // The first sign splits the text, so any further one belongs to the value. Spaces are not
    // trimmed: "load =1" names an unknown setting.
    const std::size_t sign = assignment.find('=');
    if (sign == std::string_view::npos)
        throw std::invalid_argument(fmt::format("{} is not of the form NAME=VALUE", quotedText(assignment)));
    const Assignment given{.name = assignment.substr(0, sign), .value = assignment.substr(sign + 1)};

    if (given.name == "load")
        load = given.asNumberOr("host", {0, 1});
    else if (given.name == "cpu")
        cpu = given.asNumberOr("free", {0, 150});
    else if (given.name == "power")
        power = given.asCase<Power>();
    else if (given.name == "thermal")
        thermal = given.asCase<ThermalState>();
    else if (given.name == "asleep")
        isAsleep = given.asBoolean();
    else if (given.name == "helper")
        helper = given.asCase<Helper>();
    else if (given.name == "fault")
        fault = given.asCase<Fault>();
    else if (given.name == "battery")
        battery = given.asCase<Battery>();
    else
        throw std::invalid_argument(
            fmt::format("there is no setting {}; use one of load, cpu, power, thermal, asleep, helper, fault, battery",
                        quotedText(given.name)));
}

} // namespace kelvra
