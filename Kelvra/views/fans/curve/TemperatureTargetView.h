#pragma once

#include "Kelvra/views/components/layout/Stack.h"
#include "KelvraCore/control/FanControlEngine.h"

namespace kelvra {

class AppModel;
class Label;
class Slider;
class Stepper;

/// The controls of the Target preset: one temperature, from which the curve follows.
class TemperatureTargetView final : public Stack {
public:
    explicit TemperatureTargetView(AppModel& model);

    /// Whether the target is reached although the fans have nothing more to give.
    [[nodiscard]] static bool warns(double target, std::optional<double> currentTemperature,
                                    const FanControlEngine::State& state);
    void refresh();

private:
    const AppModel& model_;
    Label* value_;
    Stepper* stepper_;
    Slider* slider_;
    Label* lowest_;
    Label* highest_;
    Label* note_;
    QWidget* warning_;
};

} // namespace kelvra
