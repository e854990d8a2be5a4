/*
 * Turns the state of the fan control engine into at most one notice and hides the card when there
 * is nothing to say. refresh() gathers state, heat protection flag and mode from the model into a
 * Situation, and content() picks the notice from that alone. Being static, content() needs neither
 * a model nor a widget.
 */
#include "Kelvra/views/fans/CoolingStatusBanner.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {
namespace {

Notice::Content heatProtection(CoolingMode mode) {
    return {.title = localized("Heat protection · Maximum speed requested"),
            .detail = mode == CoolingMode::automatic
                          ? localized("Kelvra will return control to macOS below 95°C.")
                          : localized("A component reached its critical temperature. Normal control resumes after it "
                                      "cools by more than 5°C."),
            .symbol = "flame.fill",
            .tint = ColorRole::orange};
}

// The engine's message becomes the opening sentence of the detail and the template adds the full
// stop, so a message "No reply" reads "No reply. Kelvra keeps retrying…".
Notice::Content failure(const std::string& message) {
    return {.title = localized("Fan control ran into a problem"),
            .detail = localized("%1. Kelvra keeps retrying and hands the fans back to macOS whenever it can't apply "
                                "your setting.")
                          .arg(verbatim(message)),
            .symbol = "exclamationmark.triangle.fill",
            .tint = ColorRole::red};
}

Notice::Content emergency() {
    return {.title = localized("macOS is cooling your Mac"),
            .detail =
                localized("Critical temperature data is missing. Control returns to macOS until readings recover."),
            .symbol = "flame",
            .tint = ColorRole::orange};
}

Notice::Content noData() {
    return {.title = localized("Waiting for temperature readings"),
            .detail = localized(
                "Kelvra can't read the temperatures it needs, so macOS is in charge of the fans until it can."),
            .symbol = "thermometer.medium.slash",
            .tint = ColorRole::secondary};
}

} // namespace

CoolingStatusBanner::CoolingStatusBanner(const AppModel& model)
    : Stack(Qt::Vertical, 0), model_(model), notice_(new Notice), card_(new Card(notice_)) {
    add(card_);
}

std::optional<Notice::Content> CoolingStatusBanner::content(const Situation& situation) {
    // The flag counts only while the engine is controlling. If it is set while the state is
    // Failed, this test does not match and the failure is shown instead.
    if (std::holds_alternative<FanControlEngine::Controlling>(situation.state) && situation.heatProtectionActive)
        return heatProtection(situation.mode);
    if (const auto* const failed = std::get_if<FanControlEngine::Failed>(&situation.state))
        return failure(failed->message);
    if (std::holds_alternative<FanControlEngine::Emergency>(situation.state))
        return emergency();
    if (std::holds_alternative<FanControlEngine::NoData>(situation.state))
        return noData();
    // Controlling without heat protection ends here, as does every state not tested above: the
    // banner then takes no room.
    return std::nullopt;
}

void CoolingStatusBanner::refresh() {
    const auto shown = content({.state = model_.cooling().state(),
                                .heatProtectionActive = model_.cooling().heatProtectionActive(),
                                .mode = model_.preferences().cooling().mode});
    // Without a notice the old text stays in place, which does not show because the card around it
    // is hidden next.
    if (shown)
        notice_->setNotice(*shown);
    card_->setVisible(shown.has_value());
}

} // namespace kelvra
