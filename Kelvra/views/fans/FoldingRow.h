#pragma once

#include <QWidget>

namespace kelvra {

/// Two controls at their ideal size: at the two ends of a row where they fit, and otherwise one below the other.
class FoldingRow final : public QWidget {
public:
    FoldingRow(QWidget* leading, QWidget* trailing);
};

} // namespace kelvra
