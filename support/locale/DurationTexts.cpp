/*
 * Words lengths of time and distances between dates with ICU formatters that each thread keeps per
 * locale. A duration is rounded to minutes and then split into hours and minutes. A distance is
 * first given a unit and an offset, negative for the past, and ICU then finds the words.
 */
#include "support/locale/DurationTexts.h"

#include "support/Numbers.h"
#include "support/locale/Calendar.h"
#include "support/locale/PerLocale.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/reldatefmt.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace kelvra {
namespace {

UMeasureFormatWidth formatWidth(UnitWidth width) {
    switch (width) {
    case UnitWidth::narrow: return UMEASFMT_WIDTH_NARROW;
    case UnitWidth::abbreviated: return UMEASFMT_WIDTH_SHORT;
    case UnitWidth::wide: break;
    }
    return UMEASFMT_WIDTH_WIDE;
}

// Each unit starts where its offset reaches 1, so that cutting off the fraction later cannot leave
// 0 weeks, months or years: 7 / 7 is 1, 31 / 30.5 is about 1.02 and 365 / 365 is 1.
std::pair<double, URelativeDateTimeUnit> relativeOffset(Date date, Date now) {
    const Seconds offset = date - now;
    if (abs(offset) < 1min)
        return {0, UDAT_REL_UNIT_SECOND};
    if (abs(offset) < 1h)
        return {offset / 1min, UDAT_REL_UNIT_MINUTE};
    // "Yesterday" must be the calendar's yesterday.
    const Calendar calendar = Calendar::current();
    // Days are counted between midnights, and rounding absorbs days of 23 or 25 hours: 47 hours
    // between two midnights are 1.96 and so 2 days. On a day of 25 hours, dates 24 hours apart can
    // share a midnight, which gives 0 and leaves them to the hours.
    const double days =
        abs(offset) < 24h ? 0 : std::round((calendar.startOfDay(date) - calendar.startOfDay(now)) / 24h);
    if (days == 0)
        return {offset / 1h, UDAT_REL_UNIT_HOUR};
    if (std::abs(days) < 7)
        return {days, UDAT_REL_UNIT_DAY};
    if (std::abs(days) < 31)
        return {days / 7, UDAT_REL_UNIT_WEEK};
    return std::abs(days) < 365 ? std::pair(days / 30.5, UDAT_REL_UNIT_MONTH)
                                : std::pair(days / 365, UDAT_REL_UNIT_YEAR);
}

} // namespace

std::string hoursAndMinutesText(Seconds duration, UnitWidth width) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local std::map<UnitWidth, PerLocale<std::unique_ptr<icu::MeasureFormat>>> formats;
    const auto& format = formats[width].get([&](const icu::Locale& locale) {
        return std::make_unique<icu::MeasureFormat>(locale, formatWidth(width), status);
    });
    // Rounding comes before the split, so 59 minutes 40 seconds become 60 minutes and thus 1 hour,
    // not "60 minutes". Negative durations count as 0.
    const int minutes = std::max(0, roundedToInt(duration / 1min));
    std::vector<icu::Measure> parts;
    if (minutes >= 60)
        parts.emplace_back(minutes / 60, icu::MeasureUnit::createHour(status), status);
    if (minutes % 60 != 0 || parts.empty())
        parts.emplace_back(minutes % 60, icu::MeasureUnit::createMinute(status), status);
    icu::UnicodeString text;
    icu::FieldPosition position;
    return toUTF8(format->formatMeasures(parts.data(), static_cast<int>(parts.size()), text, position, status));
}

std::string relativeDateText(Date date, Date now) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local PerLocale<std::unique_ptr<icu::RelativeDateTimeFormatter>> formatters;
    const auto& formatter = formatters.get(
        [&](const icu::Locale& locale) { return std::make_unique<icu::RelativeDateTimeFormatter>(locale, status); });
    // The fraction is cut off because only whole units have passed: 13 days ago is -1.86 weeks and
    // reads as one week, not two.
    const auto [offset, unit] = relativeOffset(date, now);
    icu::UnicodeString text;
    return toUTF8(formatter->format(std::trunc(offset), unit, text, status));
}

} // namespace kelvra
