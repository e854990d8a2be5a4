/*
 * Turns a cooling comparison into the title, detail, symbol and tint of a notice. The verdict
 * picks the text, and the figures of the comparison go into the title where there is something to
 * report.
 */
#include "Kelvra/views/overview/CoolingHealthRow.h"

#include "Kelvra/services/Translation.h"
#include "support/Numbers.h"
#include "support/locale/NumberTexts.h"

#include <cmath>

namespace kelvra {
namespace {

// The sign is dropped because the sentence around it already says "warmer". It converts a
// difference and not a reading: a rise of 5 °C is 9 °F, without the offset of 32.
QString differenceText(double celsius, TemperatureUnit unit) {
    return verbatim(decimalText(convertDelta(unit, std::abs(celsius)), 0) + "°");
}

} // namespace

Notice::Content CoolingHealthRow::content(const CoolingComparison& comparison, TemperatureUnit unit) {
    switch (comparison.verdict()) {
    case CoolingComparison::Verdict::warmer:
        return {.title = localized("Running %1 warmer than usual").arg(differenceText(comparison.riseChange, unit)),
                .detail = localized(
                    "Compared with the weeks before, doing the same kind of work. Dust in the vents or a warmer room "
                    "are the usual causes. Keep the vents clear, or have them cleaned if it stays this way."),
                .symbol = "wind",
                .tint = ColorRole::orange};
    case CoolingComparison::Verdict::fansWorkingHarder:
        // The change is a fraction, so 0.12 reads as 12%. A missing one counts as 0. In the text,
        // %1 is the placeholder and the percent sign after it stays.
        return {.title = localized("Fans working %1% harder than usual")
                             .arg(roundedToInteger(comparison.rpmChange.value_or(0) * 100)),
                .detail = localized("To stay as cool as in the weeks before, doing the same kind of work. This is "
                                    "often the first sign of dust in the vents."),
                .symbol = "wind",
                .tint = ColorRole::orange};
    // Leaves the switch for the reassuring text below, which needs no figures.
    case CoolingComparison::Verdict::usual: break;
    }
    return {.title = localized("Cooling as well as usual"),
            .detail =
                localized("This week your Mac stayed as cool as in the weeks before, doing the same kind of work."),
            .symbol = "checkmark.seal",
            .tint = ColorRole::green};
}

} // namespace kelvra
