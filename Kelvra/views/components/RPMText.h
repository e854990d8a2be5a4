#pragma once

#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Label.h"

namespace kelvra {

/// A fan speed, in tabular digits.
class RPMText final : public Label {
public:
    explicit RPMText(Font font = fonts::body, ColorRole color = ColorRole::primary) : Label({}, font.tabular(), color) {
        rigid();
    }

    void setRPM(double rpm) { setText(rpmText(rpm)); }
};

} // namespace kelvra
