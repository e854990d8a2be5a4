/*
 * Shows the battery's verdict as a ring with a percentage in its middle, beside a title and an
 * explanation. The widgets are built once, and `setHealth` refills them all, so nothing of an
 * earlier verdict remains.
 */
#include "Kelvra/views/battery/HealthHero.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/FanGauge.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"

#include <algorithm>

namespace kelvra {

HealthHero::HealthHero()
    : Stack(Qt::Horizontal, 24), ring_(new FanGauge(120, 10)), percent_(new Label({}, Font{30}.bold().tabular())),
      title_(paragraph({}, fonts::largeTitle.bold())),
      explanation_(paragraph({}, fonts::title3, ColorRole::secondary)) {
    auto* const caption = new Label(localized("capacity"), fonts::caption, ColorRole::secondary);
    setContent(*ring_, column(0, {spacer(), percent_, caption, spacer()})->aligned(Qt::AlignHCenter));
    combinedForAccessibility(this);
    add(ring_);
    add(column(4, {title_, explanation_}));
}

void HealthHero::setHealth(const BatteryContent::Health& health) {
    if (health.capacity) {
        // A new battery may exceed its design capacity. At 1.04 the ring is simply full, while the
        // number still gets the uncapped value.
        ring_->setLoad(std::min(*health.capacity, 1.0), health.isHealthy ? ColorRole::green : ColorRole::orange);
        percent_->setText(fractionText(*health.capacity));
    } else {
        // An empty load leaves the bare ring, which keeps an unknown capacity apart from one of
        // zero.
        ring_->setLoad(std::nullopt, ColorRole::tertiary);
        percent_->setText("—");
    }
    title_->setText(health.title);
    explanation_->setText(health.explanation);
}

} // namespace kelvra
