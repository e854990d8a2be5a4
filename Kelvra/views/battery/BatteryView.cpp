#include "Kelvra/views/battery/BatteryView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/battery/BatteryFacts.h"
#include "Kelvra/views/battery/HealthHero.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/controls/Placeholder.h"
#include "Kelvra/views/components/layout/ScrollView.h"

namespace kelvra {

BatteryView::BatteryView(AppModel& model)
    : Page(localized("Battery")), model_(model), hero_(new HealthHero), facts_(new BatteryFacts(model.preferences())),
      battery_(column(24, {hero_, facts_})), noBattery_(new Placeholder("battery.0percent", localized("No Battery"),
                                                                        localized("This Mac runs on wall power."))) {
    // With the page's own margin it starts 32 down, and stays there in a window of any height.
    noBattery_->setContentsMargins(0, 8, 0, 0);
    noBattery_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The page has no controls, so this is where the keyboard scrolls it from.
    makeKeyboardFocusable(*facts_, cardRadius);
    setBody(scrollingPage(column(0, {battery_, noBattery_}), 900));
    connect(&model, &AppModel::displayRevisionChanged, this, &BatteryView::refresh);
    refresh();
}

void BatteryView::refresh() {
    const std::optional<BatteryContent> content = BatteryContent::of(model_.liveSnapshot());
    if (content) {
        hero_->setHealth(content->health);
        facts_->setBattery(*content);
    }
    battery_->setVisible(content.has_value());
    noBattery_->setVisible(!content);
}

} // namespace kelvra
