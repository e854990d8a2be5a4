#pragma once

#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {

class AppModel;
class Label;
class Slider;

/// The slider of Fixed Speed mode, and what its position means for each fan.
class FixedSpeedSettings final : public Card {
public:
    explicit FixedSpeedSettings(AppModel& model);

    void refresh();

private:
    const AppModel& model_;
    Label* percent_;
    Slider* slider_;
    Label* speeds_;
};

} // namespace kelvra
