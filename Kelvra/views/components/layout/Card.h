#pragma once

#include <QWidget>

namespace kelvra {

/// The full-width container that every card of every page sits on.
class Card : public QWidget {
public:
    static constexpr int defaultPadding = 16;

    explicit Card(QWidget* content, int padding = defaultPadding);

protected:
    /// For a subclass, which goes on to call `setContent(*this, content)`. The padding is already there.
    Card();
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvra
