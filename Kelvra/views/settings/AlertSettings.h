#pragma once

#include <QWidget>

namespace kelvra {

class AppModel;

/// The tab that turns the heat notifications on and sets their threshold.
class AlertSettings final : public QWidget {
public:
    explicit AlertSettings(AppModel& model);
};

} // namespace kelvra
