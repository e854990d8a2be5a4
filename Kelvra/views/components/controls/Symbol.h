#pragma once

#include "Kelvra/views/components/theme/AnimatedValue.h"
#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// A symbol of the size that goes with a font, centred in its frame and hidden from accessibility. One symbol fades
/// into the next.
class Symbol final : public QWidget {
public:
    explicit Symbol(const QString& name = {}, Font font = fonts::body, ColorRole color = ColorRole::primary);

    [[nodiscard]] const QString& name() const { return look_.name; }
    void setSymbol(const QString& name, ColorRole color);
    /// Puts it on a circle of its own colour, faintly.
    Symbol* onCircle(int diameter);

    [[nodiscard]] QSize sizeHint() const override;

private:
    struct Look {
        QString name;
        ColorRole color = ColorRole::primary;
    };

    void paintEvent(QPaintEvent* event) override;

    Font font_;
    Look look_;
    Look previous_;
    AnimatedValue fade_{*this, 1};
    bool hasCircle_ = false;
};

} // namespace kelvra
