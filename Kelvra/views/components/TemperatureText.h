#pragma once

#include "Kelvra/views/components/controls/Label.h"

namespace kelvra {

class Preferences;

/// A temperature with a bare degree sign, in tabular digits. It follows the user's unit by itself.
class TemperatureText final : public Label {
public:
    explicit TemperatureText(const Preferences& preferences, Font font = fonts::body, int fractionDigits = 0);

    void setCelsius(double celsius);

private:
    const Preferences& preferences_;
    int fractionDigits_;
    std::optional<double> celsius_;
};

} // namespace kelvra
