/*
 * Fills a metric card with one sensor category: its level as a badge, its hottest temperature, the
 * recent course and a subtitle. The constructor builds the layout once, and setSummary then
 * updates all four parts from one summary.
 */
#include "Kelvra/views/overview/CategoryCard.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/LevelBadge.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/TemperatureText.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "KelvraCore/insights/HistoryStore.h"

namespace kelvra {

CategoryCard::CategoryCard(SensorCategory category, const Preferences& preferences, const ShowDetailAction& showDetail)
    : MetricCard(CategoryTarget{category}, showDetail), category_(category), badge_(new LevelBadge),
      temperature_(new TemperatureText(preferences, valueFont)) {
    constexpr double minimumSpanCelsius = 6;
    auto* const name = new SymbolLabel(symbolName(category), title(category), fonts::headline);
    layOut(row(8, {expanding(name), badge_}), temperature_, minimumSpanCelsius);
}

// A single sensor gives just its name. With three, of which "CPU 4" is the hottest, the text reads
// "Hottest: CPU 4 · 3 sensors".
QString CategoryCard::subtitle(const CategorySummary& summary) {
    const QString name = verbatim(summary.hottest.sensor.name);
    return summary.count == 1 ? name : localized("Hottest: %1 · %Ln sensors", summary.count).arg(name);
}

void CategoryCard::setSummary(const CategorySummary& summary, const HistoryStore& history) {
    badge_->setLevel(summary.level());
    temperature_->setCelsius(summary.hottest.celsius);
    // The history is looked up by category, so the line goes on when another sensor becomes the
    // hottest.
    setCourse(history.values(HistoryStore::key(category_)), color(summary.level()));
    setSubtitle(subtitle(summary));
}

} // namespace kelvra
