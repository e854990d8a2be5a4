#pragma once

#include <QWidget>

namespace kelvra {

/// Two controls at their ideal size: side by side where they fit, and otherwise one below the other.
class FoldingRow final : public QWidget {
public:
    enum class Spread { together, apart };

    /// They keep at least `spacing` between them in a row.
    FoldingRow(QWidget* leading, QWidget* trailing, int spacing, Spread spread);
};

} // namespace kelvra
