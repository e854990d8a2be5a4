/*
 * Fills a metric card with the power drawn, its course from the history and a line on the source,
 * which subtitle works out from the battery alone.
 */
#include "Kelvra/views/overview/PowerCard.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "KelvraCore/insights/HistoryStore.h"
#include "support/locale/DurationTexts.h"

namespace kelvra {

PowerCard::PowerCard(const ShowDetailAction& showDetail)
    : MetricCard(SystemPowerTarget{}, showDetail), watts_(new Label({}, valueFont)) {
    constexpr double minimumSpanWatts = 10;
    layOut(row(8, {new SymbolLabel("bolt", localized("Power Draw"), fonts::headline)}), watts_, minimumSpanWatts);
}

// The first case that fits wins: no battery, plugged in, on battery without an estimate, and last
// on battery with one. The adapter's watts and the minutes may each be absent, so they are tested
// before use.
QString PowerCard::subtitle(const std::optional<BatteryInfo>& battery) {
    if (!battery)
        return localized("Whole system");
    if (battery->isPluggedIn)
        return battery->adapterWatts ? localized("From a %1 W adapter").arg(*battery->adapterWatts)
                                     : localized("On power adapter");
    if (!battery->minutesRemaining)
        return localized("On battery");
    // The conversion scales the number along with the unit: 95 minutes arrive as 5700 seconds.
    const Seconds left = std::chrono::minutes(*battery->minutesRemaining);
    return localized("On battery · %1 left").arg(verbatim(hoursAndMinutesText(left, UnitWidth::narrow)));
}

void PowerCard::setPower(double watts, const std::optional<BatteryInfo>& battery, const HistoryStore& history) {
    watts_->setText(formatWatts(watts));
    setCourse(history.values(HistoryStore::systemPowerKey), ColorRole::yellow);
    setSubtitle(subtitle(battery));
}

} // namespace kelvra
