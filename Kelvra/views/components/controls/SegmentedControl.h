#pragma once

#include "Kelvra/views/components/theme/AnimatedValue.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace kelvra {

/// One choice among a few, side by side; the arrow keys move it. Made `expanding`, it shares out the extra width.
class SegmentedControl final : public QWidget {
    Q_OBJECT

public:
    SegmentedControl(const QString& accessibleName, const QStringList& titles);

    void setCurrentIndex(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user chose another segment. Setters never emit it.
    void chosen(int index);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void choose(int index);
    [[nodiscard]] int segmentCount() const { return static_cast<int>(segments_.size()); }
    [[nodiscard]] int widthWithPadding(int padding) const;

    std::vector<QAbstractButton*> segments_;
    int current_ = 0;
    AnimatedValue position_{*this};
};

} // namespace kelvra
