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
      battery_(column(24, {hero_, facts_})), unavailable_(new Placeholder({}, {}, {})) {
    // With the page's own margin it starts 32 down, and stays there in a window of any height.
    unavailable_->setContentsMargins(0, 8, 0, 0);
    unavailable_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // The page has no controls, so this is where the keyboard scrolls it from.
    makeKeyboardFocusable(*facts_, cardRadius);
    setBody(scrollingPage(column(0, {battery_, unavailable_}), 900));
    connect(&model, &AppModel::displayRevisionChanged, this, &BatteryView::refresh);
    refresh();
}

void BatteryView::refresh() {
    const auto content = BatteryContent::of(model_.liveSnapshot());
    const auto* const battery = std::get_if<BatteryContent>(&content);
    if (battery) {
        hero_->setHealth(battery->health);
        facts_->setBattery(*battery);
    } else {
        const auto& [symbol, title, explanation] = std::get<BatteryContent::Unavailable>(content);
        unavailable_->setMessage(symbol, title, explanation);
    }
    battery_->setVisible(battery != nullptr);
    unavailable_->setVisible(battery == nullptr);
}

} // namespace kelvra
