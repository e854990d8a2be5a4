/*
 * Picks what there is to tell, with heat in progress taking the place of the week's, so the two
 * are never filled together.
 */
#include "Kelvra/views/overview/NoticedContent.h"

#include <algorithm>

namespace kelvra {

NoticedContent NoticedContent::of(const std::optional<CoolingComparison>& comparison,
                                  const std::optional<HotMoment>& ongoing, const std::vector<HotMoment>& moments,
                                  Date now) {
    NoticedContent content{.comparison = comparison, .ongoing = ongoing};
    // The end decides, with 168 hours back as the limit: a moment that began eight days ago and
    // ended six days ago counts.
    const auto isRecent = [now](const HotMoment& moment) { return moment.end >= now - 7 * 24h; };
    // The first match is the latest only because the moments come newest first. The count includes
    // it.
    if (const auto latest = std::ranges::find_if(moments, isRecent); !ongoing && latest != moments.end())
        content.week = Week{.latest = *latest, .count = static_cast<int>(std::ranges::count_if(moments, isRecent))};
    return content;
}

} // namespace kelvra
