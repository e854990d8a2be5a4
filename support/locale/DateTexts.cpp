/*
 * Writes dates through ICU formats that each thread keeps per locale, and for dateText per
 * skeleton too. Both public functions fetch or make their format and leave the time zone, the
 * range and the fallback to one shared helper.
 */
#include "support/locale/DateTexts.h"

#include "support/locale/PerLocale.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <map>
#include <memory>

namespace kelvra {

namespace {

using DateFormat = std::unique_ptr<icu::DateFormat>;

// A format that could not be made is kept as null, so its dates come out as ISO 8601 text until
// the locale changes.
std::string formatted(Date date, const DateFormat& format) {
    if (!format)
        return iso8601Text(date);
    constexpr Date lastDay = dateFromUnixSeconds(253'402'214'400);
    // Set at each call, because the format is kept for the locale alone and would otherwise go on
    // using an earlier time zone. The format takes ownership of the zone.
    format->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString text;
    return toUTF8(format->format(unixSeconds(std::clamp(date, distantPast, lastDay)) * 1000, text));
}

DateFormat makeTimeOfDayFormat(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    // Unless told otherwise, the generator lets the locale shorten the hour to one digit.
    const auto pattern = generator->getBestPattern(u"JJmmss", UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    return U_SUCCESS(status) ? std::move(format) : nullptr;
}

} // namespace

std::string dateText(Date date, const std::string& skeleton) {
    thread_local std::map<std::string, PerLocale<DateFormat>> formats;
    const auto& format = formats[skeleton].get([&](const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        return DateFormat(
            icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString::fromUTF8(skeleton), locale, status));
    });
    return formatted(date, format);
}

std::string timeOfDayText(Date date) {
    thread_local PerLocale<DateFormat> format;
    return formatted(date, format.get(makeTimeOfDayFormat));
}

} // namespace kelvra
