#pragma once

#include <QLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelvra {

/// Keeps one child of a `Stack` or an `AdaptiveGrid` for each element of a list. Children are reused by position, so a
/// row's handlers must act on what the row shows now. They follow any children that the container already has.
///
///     fans_.show(snapshot.fans, [](FanRow& row, const FanStatus& fan) { row.setFan(fan); });
template <class Row>
class Rows final {
public:
    explicit Rows(
        QWidget* container, std::function<Row*()> make = [] { return new Row; })
        : container_(container), make_(std::move(make)) {}

    [[nodiscard]] QWidget* container() const { return container_; }
    [[nodiscard]] const std::vector<Row*>& rows() const { return rows_; }

    /// `update` takes the row and its element; it may be a member function of the row.
    template <class Elements, class Update>
    void show(const Elements& elements, Update update) {
        std::size_t count = 0;
        for (const auto& element : elements) {
            if (count == rows_.size()) {
                rows_.push_back(make_());
                container_->layout()->addWidget(rows_.back());
                rows_.back()->setVisible(true);
            }
            std::invoke(update, *rows_[count++], element);
        }
        for (; rows_.size() > count; rows_.pop_back()) {
            // The row may be the one whose click led here.
            rows_.back()->hide();
            rows_.back()->deleteLater();
        }
    }

private:
    QWidget* container_;
    std::function<Row*()> make_;
    std::vector<Row*> rows_;
};

} // namespace kelvra
