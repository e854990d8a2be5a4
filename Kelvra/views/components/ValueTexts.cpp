/*
 * Turns measured numbers into the texts that the views show. The functions are stateless, and each
 * fixes its own rounding, so views that use them write the same value alike.
 */
#include "Kelvra/views/components/ValueTexts.h"

#include "Kelvra/services/Translation.h"
#include "support/Numbers.h"
#include "support/locale/NumberTexts.h"

#include <cmath>

namespace kelvra {

QString temperatureText(double celsius, TemperatureUnit unit, int fractionDigits, UnitLetter letter) {
    return verbatim(format(unit, celsius, fractionDigits, letter));
}

QString rpmText(double rpm) {
    return localized("%1 rpm").arg(verbatim(wholeNumberText(rpm)));
}

QString rpmRangeText(double minimum, double maximum) {
    // Both texts are filled in by a single call, which Qt does in one pass, so an inserted text is
    // not searched for placeholders.
    return localized("Range %1–%2 rpm")
        .arg(verbatim(wholeNumberText(std::trunc(minimum))), verbatim(wholeNumberText(std::trunc(maximum))));
}

QString formatWatts(double watts) {
    return verbatim(decimalText(watts, watts < 10 ? 1 : 0) + " W");
}

QString percentText(double percent) {
    // 0.3 would round to "0%" and look like nothing, so it reads "<1%". An exact 0 stays "0%", and
    // rounding applies from 0.5 on.
    return percent > 0 && percent < 0.5 ? "<1%" : QString::number(roundedToInteger(percent)) + '%';
}

QString fractionText(double fraction) {
    return localized("%1%").arg(roundedToInteger(fraction * 100));
}

} // namespace kelvra
