/*
 * Assembles the fan page and is the one place where its cards are told to update. Signals from the
 * model, the preferences and the helper end in refresh(), which passes the news down to the cards;
 * a new sample goes through showSample(), which also updates the fan tiles. Cards write their
 * edits to the preferences, whose coolingChanged signal then leads back here through
 * settingsEdited().
 */
#include "Kelvra/views/fans/FansView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/controls/Placeholder.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/fans/AutomaticProtectionCard.h"
#include "Kelvra/views/fans/CoolingStatusBanner.h"
#include "Kelvra/views/fans/HelperSetupCard.h"
#include "Kelvra/views/fans/LiveFansSection.h"
#include "Kelvra/views/fans/ModeDetail.h"
#include "Kelvra/views/fans/ModePicker.h"
#include "Kelvra/views/fans/PowerProfilesCard.h"

namespace kelvra {
namespace {

QWidget* safetyFootnote() {
    const QString text = localized("Heat protection requests maximum speed at 100°C on CPU or GPU. It is optional in "
                                   "Automatic. Sleep and quit return control to macOS.");
    return (new SymbolLabel("checkmark.shield", text, fonts::footnote, ColorRole::secondary))->wrapping();
}

QWidget* noFansPlaceholder() {
    auto* const placeholder =
        new Placeholder("fan.slash", localized("This Mac has no fans"),
                        localized("It's cooled passively. Kelvra keeps watching temperatures for you."));
    // With a vertical policy of Maximum the placeholder does not grow beyond its size hint, so
    // spare height stays outside it.
    placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return column(0, {placeholder})->padded({0, 32, 0, 0});
}

} // namespace

// Members are initialized in the order of their declaration, so cards_ has to be declared after
// the sections it lays out.
FansView::FansView(AppModel& model, ShowDetailAction showDetail)
    : Page(localized("Fans")), model_(model), knownSettings_(model.preferences().cooling()),
      fans_(new LiveFansSection(model, std::move(showDetail))), modes_(new ModePicker(model)),
      protection_(new Conditional<AutomaticProtectionCard>(model)), banner_(new CoolingStatusBanner(model)),
      setup_(new Conditional<HelperSetupCard>(model)), detail_(new ModeDetail(model)),
      profiles_(new Conditional<PowerProfilesCard>(model)),
      cards_(column(24, {fans_, modes_, protection_, banner_, setup_, detail_, profiles_, safetyFootnote()})),
      placeholder_(noFansPlaceholder()) {
    setBody(scrollingPage(column(0, {cards_, placeholder_})));

    connect(&model, &AppModel::displayRevisionChanged, this, &FansView::showSample);
    connect(&model, &AppModel::hasStartedChanged, this, &FansView::showSample);
    connect(&model.preferences(), &Preferences::coolingChanged, this, &FansView::settingsEdited);
    connect(&model.preferences(), &Preferences::powerProfilesChanged, this, &FansView::refresh);
    connect(&model.preferences(), &Preferences::unitChanged, this, &FansView::refresh);
    for (const auto changed :
         {&HelperManager::statusChanged, &HelperManager::lastErrorChanged, &HelperManager::isWorkingChanged})
        connect(&model.helper(), changed, this, &FansView::refresh);
    whileVisible(*this, [this] { return appear(); });
    // Fills the cards once at construction, without waiting for the page to appear or for the
    // first signal.
    showSample();
}

Subscription FansView::appear() {
    // The status is asked for again on each appearance because it can change outside the app, for
    // instance in System Settings. The call's task is not awaited: refresh() shows what is known
    // now, and a new status arrives through statusChanged.
    model_.helper().refreshStatus();
    refresh();
    // While a curve is followed the engine changes with every tick, which a page out of sight need not hear.
    const auto connection = connect(&model_, &AppModel::coolingChanged, this, &FansView::refresh);
    return Subscription([connection] { disconnect(connection); });
}

void FansView::settingsEdited() {
    // A signal that leaves the settings equal to the remembered copy is dropped, so it neither
    // cancels the pending sleep nor redraws. The comparison has to come before the copy is
    // replaced.
    if (knownSettings_ == model_.preferences().cooling())
        return;
    knownSettings_ = model_.preferences().cooling();
    model_.cancelPendingSleep();
    refresh();
}

void FansView::showSample() {
    // The tiles are refreshed only here, as they depend on the samples and not on settings or
    // helper status.
    fans_->refresh();
    refresh();
}

void FansView::refresh() {
    // An empty fan list means a fanless Mac only after the model has started. Before that the list
    // may just not be filled, and the cards stay visible.
    const bool isFanless = model_.hasStarted() && model_.liveSnapshot().fans.empty();
    placeholder_->setVisible(isFanless);
    cards_->setVisible(!isFanless);

    const CoolingSettings& settings = model_.preferences().cooling();
    modes_->refresh();
    // For the three Conditional sections the argument decides whether the card exists at all:
    // false removes it, and a later true builds a new one.
    protection_->refresh(settings.mode == CoolingMode::automatic);
    banner_->refresh();
    setup_->refresh(settings.needsFanHelper() && !model_.helper().isReady());
    detail_->refresh();
    profiles_->refresh(model_.liveSnapshot().battery.has_value());
}

} // namespace kelvra
