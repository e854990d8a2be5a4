#pragma once

#include <QWidget>

namespace kelvra {

class AppModel;

/// The tab for the daily CSV log.
class LoggingSettings final : public QWidget {
public:
    explicit LoggingSettings(AppModel& model);
};

} // namespace kelvra
