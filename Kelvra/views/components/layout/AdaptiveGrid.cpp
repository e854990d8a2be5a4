/*
 * Arranges cells in rows of equal columns, with as many columns as the width allows. AdaptiveGrid
 * hands its cells to a GridLayout, whose arrange gives one rectangle per item, in the order they
 * were added.
 */
#include "Kelvra/views/components/layout/AdaptiveGrid.h"

#include "Kelvra/views/components/layout/FlowingLayout.h"

namespace kelvra {
namespace {

class GridLayout final : public FlowingLayout {
public:
    GridLayout(int minimumColumnWidth, int spacing, int maximumColumns)
        : FlowingLayout(spacing), minimumColumnWidth_(minimumColumnWidth), maximumColumns_(maximumColumns) {}

    [[nodiscard]] QSize sizeHint() const override { return minimumSize(); }
    // One column must fit; the height is left open here because it depends on the width.
    [[nodiscard]] QSize minimumSize() const override { return {minimumColumnWidth_, 0}; }
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    [[nodiscard]] std::vector<QRect> arrange(const Items& items, QSize size) const override {
        // With one more spacing added, each column counts as its width plus a spacing. A width of
        // 322 with columns of at least 100 and a spacing of 10 gives 332 / 110, so 3 columns. Too
        // little room still gives one.
        const int span = size.width() + spacing();
        const int columns = std::clamp(span / (minimumColumnWidth_ + spacing()), 1, maximumColumns_);
        std::vector<QRect> places;
        for (int top = 0; places.size() < items.size();) {
            const std::size_t first = places.size();
            int height = 0;
            for (int column = 0; column < columns && places.size() < items.size(); ++column) {
                // Edges are cut from the whole span, so rounding does not add up: a span of 332 in
                // 3 columns starts them at 0, 110 and 221, with widths of 100, 101 and 101, and
                // the last ends exactly at 322.
                const int left = span * column / columns;
                const int width = span * (column + 1) / columns - spacing() - left;
                height = std::max(height, heightOf(*items[places.size()], width));
                places.emplace_back(left, top, width, 0);
            }
            // The row's height is known once its last cell is measured, so the cells get it
            // afterwards and all end up as high as the tallest.
            for (std::size_t index = first; index < places.size(); ++index)
                places[index].setHeight(height);
            top += height + spacing();
        }
        return places;
    }

    int minimumColumnWidth_;
    int maximumColumns_;
};

} // namespace

AdaptiveGrid::AdaptiveGrid(int minimumColumnWidth, int spacing, int maximumColumns) {
    setLayout(new GridLayout(minimumColumnWidth, spacing, maximumColumns));
}

void AdaptiveGrid::add(QWidget* cell) {
    layout()->addWidget(cell);
}

} // namespace kelvra
