/*
 * Shows one hot moment as a line of facts over the apps and tools that were busy. setOngoing and
 * setPast write the heading and the time, then both hand over to setFacts for the details and the
 * culprits. The static methods prepare text and order without touching a widget.
 */
#include "Kelvra/views/overview/HotMomentRow.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/AppIcon.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "support/locale/DateTexts.h"
#include "support/locale/DurationTexts.h"

#include <algorithm>

namespace kelvra {

namespace {

// Shorter slowdowns are left out of the text. Since durationText rounds up to a minute, a few
// seconds would otherwise read as a whole one.
constexpr Seconds shortestThrottlingToMention = 30s;

// Anything below a minute counts as one, so 40 s gives one minute and not zero.
QString durationText(Seconds duration) {
    return verbatim(hoursAndMinutesText(std::max<Seconds>(duration, 1min), UnitWidth::abbreviated));
}

} // namespace

// One culprit: icon, name and share. In a narrow row the name gives way in its middle, while the
// share keeps its full width.
class HotMomentRow::CulpritRow final : public Stack {
public:
    CulpritRow() : Stack(Qt::Horizontal, 8) {
        add(icon_);
        add(name_->eliding(Qt::ElideMiddle));
        add(spacer(12));
        add(share_->rigid());
    }

    void setCulprit(const HotMoment::Culprit& culprit) {
        icon_->setApp(culprit.bundlePath, fallbackSymbol(culprit));
        name_->setText(verbatim(culprit.name));
        share_->setText(percentText(culprit.share));
    }

private:
    AppIcon* icon_ = new AppIcon(16, fonts::callout);
    Label* name_ = new Label({}, fonts::callout);
    Label* share_ = new Label({}, fonts::callout.tabular(), ColorRole::secondary);
};

HotMomentRow::HotMomentRow()
    : Stack(Qt::Vertical, 8), when_(new Label({}, fonts::headline)),
      time_(new Label({}, fonts::body, ColorRole::secondary)),
      detail_(new Label({}, fonts::body.tabular(), ColorRole::secondary)), culprits_(column(4)) {
    combinedForAccessibility(this)->padded({0, 2, 0, 2});
    detail_->eliding(Qt::ElideMiddle)->aligned(Qt::AlignRight);
    // The heading is set in another font than the rest, so the labels share a baseline. The detail
    // takes the remaining width and is the one that is shortened.
    add(row(8, {when_->rigid(), time_->rigid(), expanding(detail_)})->aligned(Qt::AlignBaseline));
    add(culprits_.container());
}

QString HotMomentRow::detailText(const HotMoment& moment, TemperatureUnit unit) {
    QStringList parts;
    // A Mac can slow itself down while no sensor answers, and then there is no peak.
    if (!moment.peakSensor.empty())
        parts.append(temperatureText(moment.peakCelsius, unit) + ' ' + verbatim(moment.peakSensor));
    // Added without a condition, so the text is not empty even when there is neither a peak nor a
    // slowdown to mention.
    parts.append(durationText(moment.duration()));
    if (const Seconds throttled(moment.throttledSeconds); throttled >= shortestThrottlingToMention)
        parts.append(localized("slowed down %1").arg(durationText(throttled)));
    return parts.join(" · ");
}

// Works on copies and leaves the moment as it was. Two tools of one name with shares of 0.2 and
// 0.15 become one of 0.35, which then comes before an app with 0.3.
std::vector<HotMoment::Culprit> HotMomentRow::mergedCulprits(const HotMoment& moment) {
    std::vector<HotMoment::Culprit> merged;
    for (const HotMoment::Culprit& culprit : moment.culprits) {
        const auto same = std::ranges::find_if(merged, [&](const HotMoment::Culprit& other) {
            // A bundle path marks an app. Both sides have to lack one, so a tool is not added to
            // an app that happens to have its name.
            return !culprit.bundlePath && !other.bundlePath && other.name == culprit.name;
        });
        if (same != merged.end())
            same->share += culprit.share;
        else
            merged.push_back(culprit);
    }
    // Sorted after merging, because the sums can change the order. Equal shares keep the order in
    // which they were recorded.
    std::ranges::stable_sort(merged, std::greater(), &HotMoment::Culprit::share);
    return merged;
}

// Clears the time and sets the colour, as the same row may have shown a past moment before.
void HotMomentRow::setOngoing(const HotMoment& moment, TemperatureUnit unit) {
    when_->setText(localized("Running hot now"));
    when_->setColor(ColorRole::red);
    time_->setText({});
    setFacts(moment, unit);
}

// Sets the colour back, for a row that was red while its moment was going on.
void HotMomentRow::setPast(const HotMoment& moment, TemperatureUnit unit, Date now) {
    when_->setText(verbatim(relativeDateText(moment.start, now)));
    when_->setColor(ColorRole::primary);
    time_->setText(verbatim(dateText(moment.start, "jm")));
    setFacts(moment, unit);
}

void HotMomentRow::setFacts(const HotMoment& moment, TemperatureUnit unit) {
    detail_->setText(detailText(moment, unit));
    culprits_.show(mergedCulprits(moment), &CulpritRow::setCulprit);
}

} // namespace kelvra
