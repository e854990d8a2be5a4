#include "Kelvra/views/fans/FoldingRow.h"

#include "Kelvra/views/components/layout/FlowingLayout.h"

namespace kelvra {
namespace {

constexpr int lineSpacing = 12;

class FoldingLayout final : public FlowingLayout {
public:
    FoldingLayout(int spacing, FoldingRow::Spread spread) : FlowingLayout(spacing), spread_(spread) {}

    [[nodiscard]] QSize sizeHint() const override { return minimumSize(); }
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
        const int nearest = leading.width() + spacing();
        const int farthest = size.width() - trailing.width();
        if (nearest > farthest)
            trailing.moveTop(leading.height() + lineSpacing);
        else
            trailing.moveTo(spread_ == FoldingRow::Spread::apart ? farthest : nearest,
                            std::max(0, leading.height() - trailing.height()) / 2);
        return places;
    }

    FoldingRow::Spread spread_;
};

} // namespace

FoldingRow::FoldingRow(QWidget* leading, QWidget* trailing, int spacing, Spread spread) {
    auto* const layout = new FoldingLayout(spacing, spread);
    layout->addWidget(leading);
    layout->addWidget(trailing);
    setLayout(layout);
}

} // namespace kelvra
