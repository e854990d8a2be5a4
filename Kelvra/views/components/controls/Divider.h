#pragma once

#include <QWidget>

namespace kelvra {

/// A thin line across a column, or down a row.
class Divider final : public QWidget {
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal);

    [[nodiscard]] QSize sizeHint() const override { return {1, 1}; }

private:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvra
