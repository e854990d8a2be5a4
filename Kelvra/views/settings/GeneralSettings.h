#pragma once

#include <QWidget>

namespace kelvra {

class AppModel;

/// The tab for launching, the menu bar, updates, sampling and getting help.
class GeneralSettings final : public QWidget {
public:
    explicit GeneralSettings(AppModel& model);
};

} // namespace kelvra
