/*
 * Turns the fan engine's state into a short English phrase by visiting its variant; only a failure
 * adds text of its own, the message it carries.
 */
#include "Kelvra/model/CoolingStatusText.h"

#include "support/Overloaded.h"

namespace kelvra {

std::string coolingStatusText(const FanControlEngine::State& state) {
    using Engine = FanControlEngine;
    using namespace std::string_literals;
    // There is no catch-all lambda, so an alternative added to the state needs a phrase here too.
    return std::visit(Overloaded{[](Engine::Controlling) { return "Kelvra in control"s; },
                                 [](const Engine::Failed& failure) { return "failed: " + failure.message; },
                                 [](Engine::System) { return "macOS in control"s; },
                                 [](Engine::Emergency) { return "macOS in control (part critically hot)"s; },
                                 [](Engine::NoData) { return "macOS in control (no temperature data)"s; },
                                 [](Engine::NeedsHelper) { return "waiting for the helper"s; }},
                      state);
}

} // namespace kelvra
