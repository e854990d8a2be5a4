/*
 * Converts before rounding, so 22.5 °C in Fahrenheit is written from 72.5, then appends the symbol
 * or a bare "°".
 */
#include "KelvraCore/monitoring/TemperatureUnit.h"

#include "support/locale/NumberTexts.h"

namespace kelvra {

std::string format(TemperatureUnit unit, double celsius, int fractionDigits, UnitLetter letter) {
    std::string text = decimalText(convert(unit, celsius), fractionDigits);
    text += letter == UnitLetter::shown ? symbol(unit) : "°";
    return text;
}

} // namespace kelvra
