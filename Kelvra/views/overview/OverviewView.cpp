/*
 * Stacks the overview's cards in a scrolling page and keeps the category cards, the power card and
 * the sensors link up to date. The constructor builds the widgets, with makeGrid filling fields
 * that refresh reads, so refresh must not run before the body is set. Afterwards a new display
 * revision, the model's start or a change of the unidentified sensors preference runs it again.
 * The link and the fans card lead to other pages through the view state, while showDetail is
 * handed on to the cards that open details.
 */
#include "Kelvra/views/overview/OverviewView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/layout/AdaptiveGrid.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/overview/ActivityCard.h"
#include "Kelvra/views/overview/CategoryCard.h"
#include "Kelvra/views/overview/FansOverviewCard.h"
#include "Kelvra/views/overview/NoticedCard.h"
#include "Kelvra/views/overview/PowerCard.h"
#include "Kelvra/views/overview/StatusHero.h"

namespace kelvra {

// The click handlers hold the view state by reference, so it must outlive this page.
OverviewView::OverviewView(AppModel& model, ViewState& viewState, const ShowDetailAction& showDetail)
    : Page(localized("Overview")), model_(model), allSensors_(new Button({}, Button::Kind::link)) {
    allSensors_->setSymbol("arrow.right", Button::SymbolPlace::trailing);
    connect(allSensors_, &Button::clicked, this, [&viewState] { viewState.setDestination(Destination::sensors); });
    auto* const fans =
        new FansOverviewCard(model, showDetail, [&viewState] { viewState.setDestination(Destination::fans); });
    setBody(scrollingPage(column(24, {new StatusHero(model), fans, makeGrid(showDetail), new ActivityCard(model),
                                      new NoticedCard(model), allSensors_})));

    connect(&model, &AppModel::displayRevisionChanged, this, &OverviewView::refresh);
    connect(&model, &AppModel::hasStartedChanged, this, &OverviewView::refresh);
    connect(&model.preferences(), &Preferences::showsUnidentifiedSensorsChanged, this, &OverviewView::refresh);
    whileVisible(*this, [&model] { return model.watchActivity(); });
    refresh();
}

// Fills categories_ and power_ as it goes, so a second call would list the categories twice and
// lose the pointer to the first power card.
QWidget* OverviewView::makeGrid(const ShowDetailAction& showDetail) {
    auto* const grid = new AdaptiveGrid(200, 16);
    for (const SensorCategory category : mainCategories) {
        categories_.push_back(new CategoryCard(category, model_.preferences(), showDetail));
        grid->add(categories_.back());
    }
    power_ = new PowerCard(showDetail);
    grid->add(power_);
    return grid;
}

void OverviewView::refresh() {
    const HardwareSnapshot& snapshot = model_.liveSnapshot();
    const std::vector<CategorySummary> summaries = snapshot.summaries(model_.preferences().unidentifiedSensors());
    for (CategoryCard* card : categories_) {
        // Looked up by category, as the summaries may lack one. That card is then hidden and keeps
        // its last figures.
        const auto summary = std::ranges::find(summaries, card->category(), &CategorySummary::category);
        if (summary != summaries.end())
            card->setSummary(*summary, model_.liveHistory());
        card->setVisible(summary != summaries.end());
    }
    if (snapshot.systemPower)
        power_->setPower(*snapshot.systemPower, snapshot.battery, model_.liveHistory());
    power_->setVisible(snapshot.systemPower.has_value());

    // Those without a value just now are there all the same, and until the first reading comes no count can be told.
    allSensors_->setVisible(model_.hasStarted());
    allSensors_->setText(
        localized("All %Ln sensors", snapshot.sensorCount(model_.preferences().unidentifiedSensors())));
}

} // namespace kelvra
