/*
 * Chooses the menu bar's symbol and text from the display setting and whichever values are
 * present.
 */
#include "Kelvra/model/MenuBarContent.h"

#include "Kelvra/services/LevelSymbol.h"
#include "support/locale/NumberTexts.h"

namespace kelvra {

MenuBarContent MenuBarContent::of(MenuBarDisplay display, const std::optional<SensorReading>& reading,
                                  TemperatureUnit unit, std::optional<double> fanRPM) {
    const char* const symbol = symbolName(reading ? reading->level() : TemperatureLevel::cool);
    const auto temperature =
        reading ? std::optional(format(unit, reading->celsius, 0, UnitLetter::hidden)) : std::nullopt;
    const auto fan = fanRPM ? std::optional(wholeNumberText(*fanRPM)) : std::nullopt;

    switch (display) {
    case MenuBarDisplay::temperature: return {symbol, temperature};
    // Without a fan speed the temperature takes its place, still beside the fan symbol.
    case MenuBarDisplay::fanSpeed: return {"fan", fan ? fan : temperature};
    case MenuBarDisplay::both:
        // The separator appears only between two values. With neither, the text is an empty
        // string, not nullopt.
        return {symbol, temperature.value_or("") + (temperature && fan ? " · " : "") + fan.value_or("")};
    case MenuBarDisplay::iconOnly: break;
    }
    return {symbol, std::nullopt};
}

} // namespace kelvra
