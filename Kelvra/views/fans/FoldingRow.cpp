/*
 * Lays out two widgets at the ends of one row, or the second below the first when the width is too
 * small. FoldingRow only installs the layout; arrange() decides anew for each size it is given.
 */
#include "Kelvra/views/fans/FoldingRow.h"

#include "Kelvra/views/components/layout/FlowingLayout.h"

namespace kelvra {
namespace {

class FoldingLayout final : public FlowingLayout {
public:
    FoldingLayout() : FlowingLayout(12) {}

    [[nodiscard]] QSize sizeHint() const override { return minimumSize(); }
    // Large enough for either widget alone, since they can be stacked. Both items are read
    // unchecked, so both must have been added before a size is asked for.
    [[nodiscard]] QSize minimumSize() const override {
        return itemAt(0)->minimumSize().expandedTo(itemAt(1)->minimumSize());
    }
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    [[nodiscard]] std::vector<QRect> arrange(const Items& items, QSize size) const override {
        std::vector<QRect> places;
        for (const QLayoutItem* item : items) {
            const int width = std::min(item->sizeHint().width(), size.width());
            places.emplace_back(0, 0, width, heightOf(*item, width));
        }
        if (places.size() < 2)
            return places;
        const QSize leading = places[0].size();
        QRect& trailing = places[1];
        const int left = size.width() - trailing.width();
        // With a spacing of 12, a leading width of 180 and a trailing width of 100, a total width
        // of 300 puts the trailing widget at 200, past the needed 192, so they share a row. At 280
        // it would start at 180 and moves below instead.
        if (left < leading.width() + spacing())
            trailing.moveTop(leading.height() + spacing());
        else
            trailing.moveTo(left, std::max(0, leading.height() - trailing.height()) / 2);
        return places;
    }
};

} // namespace

FoldingRow::FoldingRow(QWidget* leading, QWidget* trailing) {
    auto* const layout = new FoldingLayout;
    layout->addWidget(leading);
    layout->addWidget(trailing);
    setLayout(layout);
}

} // namespace kelvra
