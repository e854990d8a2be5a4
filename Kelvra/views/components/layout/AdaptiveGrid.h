#pragma once

#include <QWidget>

namespace kelvra {

/// Cells of one width, in as many columns as fit, filling the width. The cells of a line share its height.
class AdaptiveGrid final : public QWidget {
public:
    /// With `maximumColumns` and a small minimum width, the number of columns is fixed.
    AdaptiveGrid(int minimumColumnWidth, int spacing, int maximumColumns = 100);

    void add(QWidget* cell);
};

} // namespace kelvra
