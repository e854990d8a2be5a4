/*
 * Shows one card with the cooling comparison and, beneath it, the heat going on now or the last
 * week's. The parts are built once; a refresh asks NoticedContent what applies, fills the parts
 * that have something, then shows or hides them. A new display revision or a change of the cooling
 * preference or the unit runs it again.
 */
#include "Kelvra/views/overview/NoticedCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/overview/CoolingHealthRow.h"
#include "Kelvra/views/overview/HotMomentRow.h"
#include "Kelvra/views/overview/HotMomentsSummary.h"
#include "Kelvra/views/overview/NoticedContent.h"

namespace kelvra {

NoticedCard::NoticedCard(AppModel& model)
    : Stack(Qt::Vertical, 0), model_(model), health_(new CoolingHealthRow), divider_(new Divider),
      ongoing_(new HotMomentRow), summary_(new HotMomentsSummary(model)),
      card_(new Card(column(12, {health_, divider_, ongoing_, summary_}))) {
    add(card_);
    connect(&model, &AppModel::displayRevisionChanged, this, &NoticedCard::refresh);
    connect(&model.preferences(), &Preferences::coolingChanged, this, &NoticedCard::refresh);
    connect(&model.preferences(), &Preferences::unitChanged, this, &NoticedCard::refresh);
    refresh();
}

void NoticedCard::refresh() {
    // Taken once, so that the choice of the week's moments and the summary's text rest on the same
    // time.
    const Date now = model_.platform().clock.now();
    const TemperatureUnit unit = model_.preferences().unit();
    const auto content = NoticedContent::of(model_.coolingComparison(), model_.hotMoments().inProgress(),
                                            model_.liveInsights().moments, now);
    // An empty optional must not be dereferenced, so the row keeps its old content and is hidden
    // further down.
    if (content.comparison)
        health_->setComparison(*content.comparison, unit);
    if (content.ongoing)
        ongoing_->setOngoing(*content.ongoing, unit);
    if (content.week)
        summary_->setWeek(content.week->latest, content.week->count, now);

    health_->setVisible(content.comparison.has_value());
    // The line separates two parts, so it needs both; with a comparison alone it would hang below
    // the last row.
    divider_->setVisible(content.comparison && content.hasHeat());
    ongoing_->setVisible(content.ongoing.has_value());
    summary_->setVisible(content.week.has_value());
    card_->setVisible(content.comparison || content.hasHeat());
}

} // namespace kelvra
