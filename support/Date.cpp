#include "support/Date.h"

#include "support/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace kelvra {

namespace {

std::string text(Date date, const char* pattern, std::tm* (*split)(const std::time_t*, std::tm*)) {
    constexpr double lastSecondOfYear9999 = 253'402'300'799;
    const std::time_t seconds =
        roundedToInteger(std::clamp(std::floor(unixSeconds(date)), unixSeconds(distantPast), lastSecondOfYear9999));
    std::tm fields{};
    split(&seconds, &fields);
    std::array<char, 64> buffer{};
    return {buffer.data(), std::strftime(buffer.data(), buffer.size(), pattern, &fields)};
}

} // namespace

std::string utcText(Date date, const char* pattern) {
    return text(date, pattern, gmtime_r);
}

std::string localText(Date date, const char* pattern) {
    tzset(); // The user may have travelled since the last call.
    return text(date, pattern, localtime_r);
}

std::string iso8601Text(Date date) {
    return utcText(date, "%Y-%m-%dT%H:%M:%SZ");
}

} // namespace kelvra
