/*
 * Finds days in a time zone by giving an instant to an ICU calendar, changing the calendar's
 * fields and reading the instant back. Both operations share that path and differ in the change
 * they pass in. Where it yields nothing, startOfDay returns its own argument and addingDays passes
 * the empty result on.
 */
#include "support/locale/Calendar.h"

#include "support/locale/PerLocale.h"

#include <unicode/gregocal.h>

#include <cmath>

namespace kelvra {

namespace {

template <class Change>
std::optional<Date> changing(Date date, const std::string& timeZone, Change change) {
    constexpr double reachInSeconds = 1e12;
    // The comparison is negated so that NaN, which is not less than anything, is refused as well.
    if (!(std::abs(referenceSeconds(date)) < reachInSeconds))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)), status);
    // Where daylight saving skips or repeats midnight, the day starts at its first instant.
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // ICU counts in milliseconds. Its functions do nothing once the status has failed, so one
    // check at the end is enough.
    calendar.setTime(unixSeconds(date) * 1000, status);
    change(calendar, status);
    const UDate milliseconds = calendar.getTime(status);
    return U_SUCCESS(status) ? std::optional(dateFromUnixSeconds(milliseconds / 1000)) : std::nullopt;
}

} // namespace

Calendar Calendar::current() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString name;
    return Calendar(toUTF8(zone->getID(name)));
}

Date Calendar::startOfDay(Date date) const {
    const auto toMidnight = [](icu::Calendar& calendar, UErrorCode&) {
        for (const auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
            calendar.set(field, 0);
    };
    return changing(date, timeZone_, toMidnight).value_or(date);
}

std::optional<Date> Calendar::addingDays(int days, Date date) const {
    // ICU moves the date and keeps the wall time: across a night in which the clocks go forward an
    // hour, one day adds 23 hours.
    return changing(date, timeZone_,
                    [&](icu::Calendar& calendar, UErrorCode& status) { calendar.add(UCAL_DATE, days, status); });
}

} // namespace kelvra
