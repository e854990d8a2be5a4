/*
 * Runs a number to its target as an offset that Animation works out from the time since the start.
 * animateTo starts a run, updateCurrentTime takes each step, and jumpTo ends it with no offset or
 * speed left.
 */
#include "Kelvra/views/components/theme/AnimatedValue.h"

#include "Kelvra/views/components/theme/Theme.h"
#include "support/Numbers.h"

#include <QWidget>

namespace kelvra {

AnimatedValue::AnimatedValue(QWidget& owner, double value, std::function<void()> onStep)
    : owner_(owner), onStep_(onStep ? std::move(onStep) : [&owner] { owner.update(); }), target_(value) {}

void AnimatedValue::animateTo(double target, const Animation& animation) {
    if (target == target_)
        return;
    if (!owner_.isVisible()) {
        jumpTo(target);
        return;
    }
    stop();
    // value() still reads the old target here, so this must come before `target_` changes. At 4 on
    // the way to 10, a new target of 0 starts with offset 4 and the present speed.
    start_ = motion_ = {.offset = value() - target, .velocity = motion_.velocity};
    target_ = target;
    animation_ = animation;
    start();
}

void AnimatedValue::animateUnlessReduced(double target, const Animation& animation) {
    if (reducesMotion())
        jumpTo(target);
    else
        animateTo(target, animation);
}

void AnimatedValue::jumpTo(double value) {
    stop();
    target_ = value;
    motion_ = {};
    onStep_();
}

int AnimatedValue::duration() const {
    return roundedToInt(animation_.duration() / 1ms);
}

void AnimatedValue::updateCurrentTime(int milliseconds) {
    // A widget hidden midway ends the run at its next step. At full time the jump drops a spring's
    // last small offset.
    if (milliseconds >= duration() || !owner_.isVisible()) {
        jumpTo(target_);
        return;
    }
    motion_ = animation_.after(std::chrono::milliseconds(milliseconds), start_);
    onStep_();
}

} // namespace kelvra
