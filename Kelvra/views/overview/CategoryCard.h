/*
 * Declares the metric card for one sensor category, which stays fixed for the card's life while
 * the summary changes.
 */
#pragma once

#include "Kelvra/views/overview/MetricCard.h"
#include "KelvraCore/monitoring/CategorySummary.h"

namespace kelvra {

class HistoryStore;
class LevelBadge;
class Preferences;
class TemperatureText;

/// One part of the Mac, by its hottest sensor.
class CategoryCard final : public MetricCard {
public:
    CategoryCard(SensorCategory category, const Preferences& preferences, const ShowDetailAction& showDetail);

    [[nodiscard]] static QString subtitle(const CategorySummary& summary);

    [[nodiscard]] SensorCategory category() const { return category_; }
    // Takes the whole summary at once, so that badge, value, tint and subtitle agree. The history
    // is read during the call and no reference to it is stored.
    void setSummary(const CategorySummary& summary, const HistoryStore& history);

private:
    SensorCategory category_;
    LevelBadge* badge_;
    TemperatureText* temperature_;
};

} // namespace kelvra
