#pragma once

#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/fans/Conditional.h"
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

namespace kelvra {

class CurveEditor;
class CurvePointsEditor;
class Label;
class SegmentedControl;
class SourcePicker;
class TemperatureTargetView;

/// The card of Smart Curve mode: the preset, the source, the curve itself and what the engine does with it. Any edit of
/// the curve makes it the custom one.
class CurveSettings final : public Card {
public:
    explicit CurveSettings(AppModel& model);

    [[nodiscard]] static QString statusText(TemperatureUnit unit, const std::vector<FanStatus>& fans,
                                            const FanControlEngine::State& state, std::optional<double> temperature);
    void refresh();

private:
    void setCustomCurve(const FanCurve& curve);

    AppModel& model_;
    SegmentedControl* presets_;
    SourcePicker* source_;
    Conditional<TemperatureTargetView>* target_;
    CurveEditor* editor_;
    Label* status_;
    CurvePointsEditor* points_;
    QWidget* exactValues_;
};

} // namespace kelvra
