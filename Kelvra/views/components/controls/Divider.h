#pragma once

#include <QWidget>

namespace kelvra {

/// A thin line across a column.
class Divider final : public QWidget {
public:
    Divider();

    [[nodiscard]] QSize sizeHint() const override { return {1, 1}; }

private:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvra
