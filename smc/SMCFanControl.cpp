/*
 * Controls the fans through SMC keys named after their index. Both setTarget() and
 * restoreAutomatic() change modes through setMode(), which uses the fan's own mode key or, without
 * one, the bit mask that all fans share. To take a fan, the test switch goes on first, then the
 * mode changes, and the target comes last. On the way back the mode goes first, and the switch
 * goes off only when no fan is manual. An empty number may just mean a slow key, so absence is
 * settled with contains().
 */
#include "smc/SMCFanControl.h"

#include "smc/SMCError.h"

#include <fmt/core.h>

#include <cassert>
#include <exception>

namespace kelvra {

namespace {

constexpr SMCKey countKey = "FNum";
constexpr SMCKey testSwitchKey = "Ftst";
constexpr SMCKey legacyMaskKey = "FS! ";

// Fan 2 with "Tg" gives "F2Tg". The index has room for a single digit, which is why
// maximumFanCount is 10.
SMCKey fanKey(int fan, const char (&suffix)[3]) {
    assert(0 <= fan && fan < SMCFanControl::maximumFanCount);
    const char name[] = {'F', static_cast<char>('0' + fan), suffix[0], suffix[1], '\0'};
    return name;
}

std::string limitText(std::optional<double> limit) {
    return limit ? shortestDecimal(*limit) : "?";
}

} // namespace

// At least one attempt is kept, or writeUntilReadBack() would fail without having written
// anything.
SMCFanControl::SMCFanControl(SMCKeyAccess& smc, Clock& clock, int modeSwitchAttempts, Seconds modeSwitchInterval)
    : smc_(smc), clock_(clock), modeSwitchAttempts_(std::max(modeSwitchAttempts, 1)),
      modeSwitchInterval_(modeSwitchInterval) {}

int SMCFanControl::fanCount() const {
    const auto count = smc_.number(countKey);
    if (!count)
        throw SMCError::keyNotFound(countKey.name());
    // The count may be 10 itself, as the indices then end at 9. A fraction is refused rather than
    // rounded.
    if (!ClosedRange<double>{0, maximumFanCount}.contains(*count) || *count != std::trunc(*count))
        throw SMCError::invalidFanData("FNum is " + shortestDecimal(*count));
    return roundedToInt(*count);
}

std::optional<SMCFanReading> SMCFanControl::reading(int fan) const {
    const auto actual = smc_.number(fanKey(fan, "Ac"));
    // A speed that was read must be finite; one that was not read rules the fan out only if its
    // key is absent.
    if (actual ? !std::isfinite(*actual) : !smc_.contains(fanKey(fan, "Ac")))
        return std::nullopt;
    const auto [minimum, maximum] = limits(fan);
    return SMCFanReading{.index = fan,
                         .actualRPM = actual ? std::optional(std::max(0.0, *actual)) : std::nullopt,
                         .minimumRPM = minimum,
                         .maximumRPM = maximum,
                         .targetRPM = smc_.number(fanKey(fan, "Tg")),
                         .isManual = isManual(fan),
                         .isReadOnly = !smc_.contains(fanKey(fan, "Tg"))};
}

std::pair<std::optional<double>, std::optional<double>> SMCFanControl::limits(int fan) const {
    return {smc_.number(fanKey(fan, "Mn")), smc_.number(fanKey(fan, "Mx"))};
}

// Fans without a reading are left out, so a position in the result need not be the fan's index;
// use the reading's own index.
std::vector<SMCFanReading> SMCFanControl::readings() const {
    const int count = fanCount();
    std::vector<SMCFanReading> readings;
    readings.reserve(count);
    for (int fan = 0; fan < count; ++fan)
        if (const auto found = reading(fan))
            readings.push_back(*found);
    return readings;
}

// Asks the mode key first, then the last known mode, then the shared mask. In a mode key only 1
// means manual, and any other number counts as automatic.
bool SMCFanControl::isManual(int fan) const {
    if (const auto key = modeKey(fan)) {
        if (const auto mode = smc_.number(*key)) {
            knownModes_.insert_or_assign(fan, *mode == 1 ? FanMode::manual : FanMode::automatic);
            return *mode == 1;
        }
        // Slow to read rather than missing: the mode is as it was last read or set.
        if (const auto known = knownModes_.find(fan); known != knownModes_.end())
            return known->second == FanMode::manual;
    }
    // One bit for each fan: a mask of 5 marks fans 0 and 2 as manual. An unreadable mask counts as
    // automatic.
    return (legacyManualMask().value_or(0) >> fan & 1U) != 0;
}

bool SMCFanControl::isTestSwitchOn() const {
    return smc_.number(testSwitchKey) == 1;
}

void SMCFanControl::setMode(FanMode mode, int fan) {
    if (const auto key = modeKey(fan)) {
        // The mode is remembered only once the switch has gone through; if it throws, the older
        // entry stays.
        switchMode(*key, mode);
        knownModes_.insert_or_assign(fan, mode);
    } else if (smc_.contains(legacyMaskKey))
        setLegacyMode(mode, fan);
    else
        throw SMCError::keyNotFound(fanKey(fan, "Md").name());
}

void SMCFanControl::setTarget(double rpm, int fan) {
    if (!std::isfinite(rpm))
        throw SMCError::invalidFanData(fmt::format("target {} rpm", shortestDecimal(rpm)));
    // Neither the fan's speed nor its target is needed to set it, and either may be slow to read.
    if (!smc_.contains(fanKey(fan, "Ac")))
        throw SMCError::keyNotFound(fanKey(fan, "Ac").name());
    // The limits are checked before the mode is touched, so unusable ones throw while the fan is
    // still as it was.
    const auto [minimum, maximum] = limits(fan);
    const auto limits = SMCFanReading{.minimumRPM = minimum, .maximumRPM = maximum}.validLimits();
    if (!limits)
        throw SMCError::invalidFanData(fmt::format("fan {} limits {}–{}", fan, limitText(minimum), limitText(maximum)));
    // A fan that is already manual skips the mode switch, which may block, so a repeated target
    // costs only its own write.
    if (!isManual(fan))
        setMode(FanMode::manual, fan);
    // With limits of 1200 and 6000, a request for 7000 writes 6000.
    smc_.write(fanKey(fan, "Tg"), clamped(rpm, *limits));
}

void SMCFanControl::restoreAutomatic() {
    std::exception_ptr lastFailure;
    // A failing fan does not stop the loop, so the others are still handed back. A failing
    // fanCount() lies outside the try and throws before any fan is reached.
    for (int fan = 0, count = fanCount(); fan < count; ++fan) {
        try {
            setMode(FanMode::automatic, fan);
        } catch (const SMCError&) {
            lastFailure = std::current_exception();
        }
    }
    if (lastFailure)
        std::rethrow_exception(lastFailure);
}

std::optional<SMCKey> SMCFanControl::modeKey(int fan) const {
    for (const SMCKey key : {fanKey(fan, "Md"), fanKey(fan, "md")})
        if (smc_.contains(key))
            return key;
    return std::nullopt;
}

std::optional<unsigned> SMCFanControl::legacyManualMask() const {
    const auto mask = smc_.number(legacyMaskKey);
    // The mask holds 16 bits; a number outside them is treated as unreadable.
    if (!mask || !ClosedRange<double>{0, 0xFFFF}.contains(*mask))
        return std::nullopt;
    return roundedToInt(std::trunc(*mask));
}

bool SMCFanControl::isAnyFanManual() const {
    for (int fan = 0, count = fanCount(); fan < count; ++fan)
        if (isManual(fan))
            return true;
    return false;
}

void SMCFanControl::switchMode(SMCKey key, FanMode mode) {
    const bool hasTestSwitch = smc_.contains(testSwitchKey);
    // The switch is global and goes on before the mode is written.
    if (hasTestSwitch && mode == FanMode::manual)
        smc_.write(testSwitchKey, 1);
    // A fan that reads as automatic already needs no hand-back, however often one is asked for.
    if (mode == FanMode::manual || smc_.number(key) != 0)
        writeUntilReadBack(key, mode == FanMode::manual ? 1 : 0);
    // One fan still manual keeps the switch on for all. An empty reading is unequal to 0, so a
    // switch that cannot be read is written as well.
    if (hasTestSwitch && mode == FanMode::automatic && !isAnyFanManual() && smc_.number(testSwitchKey) != 0)
        smc_.write(testSwitchKey, 0);
}

// Say 1 is wanted. The first attempt writes and reads 0, so the second writes again; if that reads
// nothing, the third only reads, and a 1 ends the loop. With the default 20 attempts 50 ms apart,
// the pauses add up to 950 ms at most.
void SMCFanControl::writeUntilReadBack(SMCKey key, double value) {
    bool isWriteDue = true;
    for (int attempt = 0; attempt < modeSwitchAttempts_; ++attempt) {
        if (attempt > 0 && modeSwitchInterval_ > 0s)
            clock_.pause(modeSwitchInterval_);
        if (isWriteDue) {
            try {
                smc_.write(key, value);
            } catch (const SMCError&) {
                // The firmware may refuse for a while before it lets go of a fan. Only the read-back counts.
            }
        }
        const auto readBack = smc_.number(key);
        // Exact comparison works because the values written are small whole numbers, and an empty
        // read-back equals none of them.
        if (readBack == value)
            return;
        // A read-back that is slow to come is no refusal: only one that reads otherwise asks for the write again.
        isWriteDue = readBack.has_value();
    }
    throw SMCError::writeNotApplied(key.name());
}

void SMCFanControl::setLegacyMode(FanMode mode, int fan) {
    const auto mask = legacyManualMask();
    // Without the present mask the bits of the other fans are unknown, and writing a guess could
    // change their modes.
    if (!mask)
        throw SMCError::invalidFanData("FS! is unreadable");
    const unsigned bit = 1U << fan;
    // Changes one bit and keeps the rest: with mask 1, taking fan 2 writes 5, and giving it back
    // writes 1 again.
    const unsigned wanted = mode == FanMode::manual ? *mask | bit : *mask & ~bit;
    // An error from this first write goes straight to the caller; only the retries that follow a
    // differing read-back swallow theirs.
    smc_.write(legacyMaskKey, wanted);
    // A hand-back that only seemed to succeed would call off the watchdog.
    if (legacyManualMask() != wanted)
        writeUntilReadBack(legacyMaskKey, wanted);
}

} // namespace kelvra
