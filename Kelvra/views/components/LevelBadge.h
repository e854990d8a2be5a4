#pragma once

#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Capsule.h"

namespace kelvra {

/// Names a temperature's level, with its symbol and in its colour.
class LevelBadge final : public Capsule {
public:
    explicit LevelBadge(TemperatureLevel level = TemperatureLevel::cool) : Capsule({}, fonts::caption.semibold()) {
        setLevel(level);
    }

    void setLevel(TemperatureLevel level) {
        setText(title(level));
        setSymbol(symbolName(level), color(level));
    }
};

} // namespace kelvra
