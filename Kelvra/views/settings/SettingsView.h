#pragma once

#include <QWidget>

namespace kelvra {

class AppModel;

/// The Settings window. Every control takes effect at once. The model must outlive it.
class SettingsView final : public QWidget {
public:
    explicit SettingsView(AppModel& model);
};

} // namespace kelvra
