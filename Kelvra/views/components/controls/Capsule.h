#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// A small tag: a secondary text on a grey capsule, or a symbol and a text in a tint.
class Capsule : public QWidget {
public:
    explicit Capsule(const QString& text = {}, Font font = fonts::caption.medium());

    [[nodiscard]] QString text() const { return accessibleName(); }
    void setText(const QString& text);
    void setSymbol(const QString& name, ColorRole tint);

    [[nodiscard]] QSize sizeHint() const override;

private:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] int symbolWidth() const;

    Font font_;
    QString symbol_;
    ColorRole tint_ = ColorRole::secondary;
};

} // namespace kelvra
