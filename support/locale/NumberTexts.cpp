/*
 * Formats numbers with ICU formatters that each thread keeps per count of fraction digits and,
 * within that, for the current locale.
 */
#include "support/locale/NumberTexts.h"

#include "support/Numbers.h"
#include "support/locale/PerLocale.h"

#include <unicode/numberformatter.h>

#include <map>

namespace kelvra {

std::string decimalText(double value, int fractionDigits) {
    using namespace icu::number;
    thread_local std::map<int, PerLocale<LocalizedNumberFormatter>> formatters;
    const auto& formatter = formatters[fractionDigits].get([&](const icu::Locale& locale) {
        return NumberFormatter::withLocale(locale)
            .precision(Precision::fixedFraction(fractionDigits))
            .roundingMode(UNUM_ROUND_HALFEVEN)
            .sign(UNUM_SIGN_NEGATIVE); // No "-0".
    });
    UErrorCode status = U_ZERO_ERROR;
    return toUTF8(formatter.formatDouble(value, status).toTempString(status));
}

// Rounding happens here first, because decimalText sends ties to the even digit: 2.5 must give 3,
// where decimalText alone would give 2.
std::string wholeNumberText(double value) {
    return decimalText(static_cast<double>(roundedToInteger(value)), 0);
}

} // namespace kelvra
