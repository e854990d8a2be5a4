/*
 * Shows a temperature in the user's unit. The last value is kept in Celsius, so a change of unit
 * formats it afresh from the original number and no conversion error builds up.
 */
#include "Kelvra/views/components/TemperatureText.h"

#include "Kelvra/services/Preferences.h"
#include "Kelvra/views/components/ValueTexts.h"

namespace kelvra {

TemperatureText::TemperatureText(const Preferences& preferences, Font font, int fractionDigits)
    : Label({}, font.tabular()), preferences_(preferences), fractionDigits_(fractionDigits) {
    rigid();
    connect(&preferences, &Preferences::unitChanged, this, [this] {
        // Before the first `setCelsius` there is nothing to convert, and the label stays empty.
        if (celsius_)
            setCelsius(*celsius_);
    });
}

void TemperatureText::setCelsius(double celsius) {
    celsius_ = celsius;
    setText(temperatureText(celsius, preferences_.unit(), fractionDigits_));
}

} // namespace kelvra
