/*
 * Declares the button for one cooling mode, which keeps its mode for life and leaves it to its
 * owner to say whether it is selected.
 */
#pragma once

#include "Kelvra/views/components/controls/Pressable.h"
#include "KelvraCore/control/CoolingMode.h"

namespace kelvra {

class Symbol;

/// The button of one cooling mode.
class ModeCard final : public Pressable {
public:
    explicit ModeCard(CoolingMode mode);

    [[nodiscard]] CoolingMode mode() const { return mode_; }
    void setSelected(bool isSelected);

private:
    void paintEvent(QPaintEvent* event) override;

    CoolingMode mode_;
    Symbol* symbol_;
    AnimatedValue selection_{*this};
};

} // namespace kelvra
