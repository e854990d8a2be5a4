#pragma once

#include "Kelvra/views/components/theme/AnimatedValue.h"
#include "Kelvra/views/components/theme/Theme.h"

#include <QAbstractButton>

namespace kelvra {

/// A button that looks like its content, which it reads out as one element; connect to `clicked`. A subclass may pass
/// no content, call `setContent(*this, …)` later, and paint a background of its own.
class Pressable : public QAbstractButton {
public:
    /// While pressed it dims, and unless it is plain or Reduce Motion is on, it shrinks a little.
    enum class Feedback { shrinking, plain };

    /// The radius is that of the focus ring.
    explicit Pressable(QWidget* content = nullptr, int cornerRadius = cardRadius,
                       Feedback feedback = Feedback::shrinking);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    class Effect;

    void showPress();

    Feedback feedback_;
    AnimatedValue press_;
};

} // namespace kelvra
