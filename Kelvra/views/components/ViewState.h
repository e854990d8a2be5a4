#pragma once

#include "Kelvra/views/components/Destination.h"
#include "Kelvra/views/components/HistoryRange.h"

#include <QObject>

namespace kelvra {

class Defaults;

/// What the views remember across launches. All views share one, so that each sees every change. A stored value that
/// means nothing reads as the first case, and stays stored until the user chooses another.
class ViewState final : public QObject {
    Q_OBJECT

public:
    explicit ViewState(Defaults& defaults) : defaults_(defaults) {}

    [[nodiscard]] Destination destination() const;
    void setDestination(Destination destination);

    [[nodiscard]] HistoryRange detailRange() const;
    void setDetailRange(HistoryRange range);

Q_SIGNALS:
    void destinationChanged();
    void detailRangeChanged();

private:
    Defaults& defaults_;
};

} // namespace kelvra
