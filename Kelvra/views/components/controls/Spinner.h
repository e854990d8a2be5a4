#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace kelvra {

/// A small sign that something is under way. It turns only while it can be seen.
class Spinner final : public QWidget {
public:
    Spinner();

private:
    void paintEvent(QPaintEvent* event) override;

    QVariantAnimation turn_;
};

} // namespace kelvra
