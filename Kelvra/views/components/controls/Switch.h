#pragma once

#include "Kelvra/views/components/theme/AnimatedValue.h"

#include <QAbstractButton>

namespace kelvra {

/// An on/off switch without a visible label. `clicked(bool)` tells what the user asks for; `setChecked` shows what
/// holds, and does not emit it.
class Switch final : public QAbstractButton {
public:
    explicit Switch(const QString& accessibleName);

    [[nodiscard]] QSize sizeHint() const override { return {36, 20}; }

private:
    void paintEvent(QPaintEvent* event) override;

    AnimatedValue position_{*this};
};

} // namespace kelvra
