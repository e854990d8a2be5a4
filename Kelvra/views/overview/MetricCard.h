#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/components/theme/Theme.h"

#include <span>

namespace kelvra {

class Label;
class Sparkline;

/// A cell of the grid: a header, one large value, its recent course and a line of small print. A click opens the
/// value's history.
class MetricCard : public Pressable {
protected:
    static constexpr Font valueFont = Font{40}.semibold().tabular();

    MetricCard(const DetailTarget& target, const ShowDetailAction& showDetail);

    /// Call it once. `minimumSpan` is the sparkline's.
    void layOut(QWidget* header, Label* value, double minimumSpan);
    void setCourse(std::span<const double> history, ColorRole tint);
    void setSubtitle(const QString& subtitle);

private:
    Sparkline* sparkline_ = nullptr;
    Label* subtitle_ = nullptr;
};

} // namespace kelvra
