#pragma once

#include "support/Numbers.h"

#include <QWidget>

class QAbstractButton;

namespace kelvra {

/// Two small arrows, up over down, that repeat while held; the arrow keys do the same. Put a label of the value beside
/// it, and give it a spoken value with `setAccessibleValue`.
class Stepper final : public QWidget {
    Q_OBJECT

public:
    Stepper(const QString& accessibleName, double step, std::optional<ClosedRange<double>> range = {});

    void setValue(double value);

Q_SIGNALS:
    /// The value one step on, kept in the range. The stepper moves only when it is given a value back.
    void edited(double value);

private:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QAbstractButton* makeArrow(int direction);

    double step_;
    std::optional<ClosedRange<double>> range_;
    double value_ = 0;
    QAbstractButton* up_;
    QAbstractButton* down_;
};

} // namespace kelvra
