#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "KelvraCore/control/FanCurve.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

namespace kelvra {

/// The curve's points as a table of steppers, for exact edits and for the keyboard. The curve changes only when the
/// table is given one back.
class CurvePointsEditor final : public Stack {
    Q_OBJECT

public:
    CurvePointsEditor(const FanCurve& curve, TemperatureUnit unit);

    void setCurve(const FanCurve& curve, TemperatureUnit unit);

Q_SIGNALS:
    /// With every step, also one that the curve's rules do not allow.
    void edited(const kelvra::FanCurve& curve);

private:
    class PointRow;

    void step(std::size_t index, double CurvePoint::*field, double value);

    FanCurve curve_;
    Rows<PointRow> rows_;
};

} // namespace kelvra
