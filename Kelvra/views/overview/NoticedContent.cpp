#include "Kelvra/views/overview/NoticedContent.h"

#include "Kelvra/services/Translation.h"
#include "support/Numbers.h"
#include "support/locale/NumberTexts.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

NoticedContent NoticedContent::of(const std::optional<CoolingComparison>& comparison,
                                  const std::optional<HotMoment>& ongoing, const std::vector<HotMoment>& moments,
                                  Date now) {
    NoticedContent content{.comparison = comparison, .ongoing = ongoing};
    const auto isRecent = [now](const HotMoment& moment) { return moment.end >= now - 7 * 24h; };
    if (const auto latest = std::ranges::find_if(moments, isRecent); !ongoing && latest != moments.end())
        content.week = Week{.latest = *latest, .count = static_cast<int>(std::ranges::count_if(moments, isRecent))};
    return content;
}

Notice::Content coolingHealthNotice(const CoolingComparison& comparison, TemperatureUnit unit) {
    switch (comparison.verdict()) {
    case CoolingComparison::Verdict::warmer:
        return {.title = localized("Running %1 warmer than usual")
                             .arg(verbatim(decimalText(convertDelta(unit, std::abs(comparison.riseChange)), 0) + "°")),
                .detail = localized(
                    "Compared with the weeks before, doing the same kind of work. Dust in the vents or a warmer room "
                    "are the usual causes. Keep the vents clear, or have them cleaned if it stays this way."),
                .symbol = "wind",
                .tint = ColorRole::orange};
    case CoolingComparison::Verdict::fansWorkingHarder:
        return {.title = localized("Fans working %1% harder than usual")
                             .arg(roundedToInteger(comparison.rpmChange.value_or(0) * 100)),
                .detail = localized("To stay as cool as in the weeks before, doing the same kind of work. This is "
                                    "often the first sign of dust in the vents."),
                .symbol = "wind",
                .tint = ColorRole::orange};
    case CoolingComparison::Verdict::usual: break;
    }
    return {.title = localized("Cooling as well as usual"),
            .detail =
                localized("This week your Mac stayed as cool as in the weeks before, doing the same kind of work."),
            .symbol = "checkmark.seal",
            .tint = ColorRole::green};
}

} // namespace kelvra
