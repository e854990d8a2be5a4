/*
 * Keeps at most one draft of a hot moment, opened by a hot or throttled tick and extended by those
 * that follow. Activity samples join it between ticks, while it is not cooling down. Each way of
 * ending it goes through `finish()`, which hands out the moment if it lasted long enough and
 * clears the draft in either case.
 */
#include "KelvraCore/insights/HotMomentRecorder.h"

namespace kelvra {

namespace {

constexpr std::size_t mostCulprits = 3;
constexpr double smallestCulpritShare = 1;

constexpr auto peakCategories = [] {
    SensorCategorySet categories;
    for (const SensorCategory category : allCases<SensorCategory>)
        if (isSafetyRelevant(category))
            categories.insert(category);
    return categories;
}();

} // namespace

std::optional<HotMoment> HotMomentRecorder::update(const HardwareSnapshot& snapshot, Throttling throttling) {
    // Means nothing on the first call, but no draft exists then and the gap goes unused. A tick
    // that ends a draft here is not examined for heat itself.
    const Seconds gap = snapshot.date - std::exchange(lastUpdate_, snapshot.date);
    // Across a clock that was set back, a moment could end before it began.
    if (draft_ && (gap > maximumGap || gap < 0s))
        return finish();

    const bool isThrottling = throttling == Throttling::yes;
    if (!isThrottling && snapshot.worstLevel() < TemperatureLevel::hot)
        return cool(snapshot.date);
    // The tick that opens a draft adds no throttled time, as the time before it is not part of the
    // moment. Throttled ticks at 0, 10 and 20 s add up to 20 s.
    heat(snapshot, isThrottling && draft_ ? gap : Seconds::zero());
    return std::nullopt;
}

void HotMomentRecorder::record(const std::vector<AppActivity>& activities) {
    if (!wantsActivity())
        return;
    // Counted even if an app is missing from the sample, which lowers that app's mean.
    ++draft_->activitySamples;
    for (const AppActivity& activity : activities) {
        if (activity.isSystem())
            continue;
        const HotMoment::Culprit first{.id = activity.id, .name = activity.name, .bundlePath = activity.bundlePath};
        // Name and path stay as first seen; later samples add only their share.
        draft_->usage.try_emplace(activity.id, first).first->second.share += activity.shareOfMac;
    }
}

std::optional<HotMoment> HotMomentRecorder::inProgress() const {
    if (!draft_ || !draft_->isConfirmed())
        return std::nullopt;
    HotMoment moment = draft_->moment;
    moment.culprits = draft_->culprits();
    return moment;
}

void HotMomentRecorder::heat(const HardwareSnapshot& snapshot, Seconds throttled) {
    if (!draft_)
        draft_ = Draft{.moment = {.start = snapshot.date}};
    draft_->coolSince.reset();

    HotMoment& moment = draft_->moment;
    // Moves on hot ticks only, so the cool-down does not lengthen the moment.
    moment.end = snapshot.date;
    moment.throttledSeconds += throttled.count();
    if (const auto hottest = snapshot.hottest(peakCategories); hottest && hottest->celsius > moment.peakCelsius) {
        moment.peakCelsius = hottest->celsius;
        moment.peakSensor = hottest->sensor.name;
        moment.peakCategory = hottest->sensor.category;
    }
}

std::optional<HotMoment> HotMomentRecorder::cool(Date now) {
    if (!draft_)
        return std::nullopt;
    // Keeps the first cool tick of the stretch. After heat from 0 to 100 s and cool ticks from 101
    // s, the moment is finished at 221 s and ends at 100 s. An unconfirmed draft goes at its first
    // cool tick.
    draft_->coolSince = draft_->coolSince.value_or(now);
    return !draft_->isConfirmed() || now - *draft_->coolSince >= coolDown ? finish() : std::nullopt;
}

std::optional<HotMoment> HotMomentRecorder::finish() {
    auto moment = inProgress();
    draft_.reset();
    return moment;
}

std::vector<HotMoment::Culprit> HotMomentRecorder::Draft::culprits() const {
    std::vector<HotMoment::Culprit> culprits;
    // Shares of 40 and 20 in two of three samples give 60 / 3 = 20. Without samples `usage` is
    // empty, so nothing is divided by zero.
    for (const auto& [id, total] : usage)
        if (const double share = total.share / activitySamples; share >= smallestCulpritShare)
            culprits.emplace_back(total).share = share;
    // Equal shares stay in the order of their ids, which keeps the cut below repeatable.
    std::ranges::stable_sort(culprits, std::greater(), &HotMoment::Culprit::share);
    culprits.resize(std::min(culprits.size(), mostCulprits));
    return culprits;
}

} // namespace kelvra
