#pragma once

#include "Kelvra/views/components/layout/FlowingLayout.h"

#include <optional>

namespace kelvra {

/// The layout of a `Stack`.
class StackLayout final : public FlowingLayout {
public:
    StackLayout(Qt::Orientation axis, int spacing);

    [[nodiscard]] Qt::Orientation axis() const { return axis_; }
    void setCrossAlignment(Qt::Alignment alignment);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    void invalidate() override;

private:
    [[nodiscard]] std::vector<QRect> arrange(const Items& items, QSize size) const override;
    [[nodiscard]] std::vector<QRect> arrangeRow(const Items& items, QSize size) const;
    [[nodiscard]] std::vector<QRect> arrangeColumn(const Items& items, QSize size) const;
    [[nodiscard]] QSize total(QSize (QLayoutItem::*measure)() const) const;

    Qt::Orientation axis_;
    Qt::Alignment crossAlignment_;
    /// Qt remembers an item's sizes but not this, for which every stack above would walk the whole tree again.
    mutable std::optional<Qt::Orientations> expandingDirections_;
};

} // namespace kelvra
