#pragma once

#include "Kelvra/views/components/theme/Animation.h"

#include <QAbstractAnimation>

#include <functional>

namespace kelvra {

/// A number that a widget paints from, kept as its member. Each step repaints the widget. No timer runs while the
/// number rests, and in a widget that is not visible it jumps.
class AnimatedValue final : private QAbstractAnimation {
public:
    /// `onStep`, if given, is called in place of the repaint.
    explicit AnimatedValue(QWidget& owner, double value = 0, std::function<void()> onStep = {});

    [[nodiscard]] double value() const { return target_ + motion_.offset; }
    [[nodiscard]] double target() const { return target_; }
    [[nodiscard]] bool isMoving() const { return state() == Running; }

    /// A value on its way keeps its speed. Asking for the present target changes nothing.
    void animateTo(double target, const Animation& animation = fluidAnimation());
    /// For a movement that Reduce Motion leaves out altogether.
    void animateUnlessReduced(double target, const Animation& animation);
    void jumpTo(double value);

private:
    [[nodiscard]] int duration() const override;
    void updateCurrentTime(int milliseconds) override;

    QWidget& owner_;
    std::function<void()> onStep_;
    double target_;
    Animation animation_;
    Animation::Motion start_;
    Animation::Motion motion_;
};

} // namespace kelvra
