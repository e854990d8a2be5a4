#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace kelvra {

/// The bookkeeping of a layout whose height follows from its width. Hidden and empty children take no room.
class FlowingLayout : public QLayout {
public:
    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

protected:
    using Items = std::vector<QLayoutItem*>;

    explicit FlowingLayout(int spacing);
    [[nodiscard]] Items shownItems() const;
    /// A rectangle for each item, from (0, 0). A height of 0 asks for the height that the items need.
    [[nodiscard]] virtual std::vector<QRect> arrange(const Items& items, QSize size) const = 0;
    [[nodiscard]] static int heightOf(const QLayoutItem& item, int width);

private:
    std::vector<std::unique_ptr<QLayoutItem>> items_;
};

} // namespace kelvra
