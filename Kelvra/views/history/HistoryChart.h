#pragma once

#include "Kelvra/views/history/HistoryPlot.h"

#include <QWidget>

namespace kelvra {

/// A series over time, or a note that there is not enough of it yet. It gives up some height in a low window.
class HistoryChart final : public QWidget {
public:
    HistoryChart();

    /// Where the plot's values lie in the widget.
    [[nodiscard]] Plot mapping() const;
    void setPlot(HistoryPlot plot, const QString& title);

    [[nodiscard]] QSize sizeHint() const override { return {0, maximumHeight()}; }

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    HistoryPlot plot_;
    QWidget* collecting_;
};

} // namespace kelvra
