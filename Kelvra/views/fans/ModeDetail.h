#pragma once

#include "Kelvra/views/fans/Conditional.h"

namespace kelvra {

class CurveSettings;
class FixedSpeedSettings;

/// The settings of the chosen cooling mode.
class ModeDetail final : public Stack {
public:
    explicit ModeDetail(AppModel& model);

    void refresh();

private:
    const AppModel& model_;
    Conditional<CurveSettings>* curve_;
    Conditional<FixedSpeedSettings>* fixedSpeed_;
    QWidget* fullSpeed_;
};

} // namespace kelvra
