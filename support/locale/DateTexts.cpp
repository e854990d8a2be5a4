#include "support/locale/DateTexts.h"

#include "support/locale/PerLocale.h"

#include <unicode/datefmt.h>

#include <algorithm>
#include <map>
#include <memory>

namespace kelvra {

std::string dateText(Date date, const std::string& skeleton) {
    thread_local std::map<std::string, PerLocale<std::unique_ptr<icu::DateFormat>>> formats;
    const auto& format = formats[skeleton].get([&](const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::DateFormat>(
            icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString::fromUTF8(skeleton), locale, status));
    });
    if (!format)
        return iso8601Text(date);
    constexpr Date lastDay = dateFromUnixSeconds(253'402'214'400);
    format->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString text;
    return toUTF8(format->format(unixSeconds(std::clamp(date, distantPast, lastDay)) * 1000, text));
}

} // namespace kelvra
