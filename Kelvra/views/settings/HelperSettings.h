#pragma once

#include <QWidget>

namespace kelvra {

class AppModel;
class Button;
class Spinner;
class SymbolLabel;

/// The tab that shows how the helper stands, checked anew each time it is shown, and installs or removes it.
class HelperSettings final : public QWidget {
public:
    explicit HelperSettings(AppModel& model);

private:
    void showEvent(QShowEvent* event) override;
    void refresh();
    void act();

    AppModel& model_;
    SymbolLabel* status_;
    Button* action_;
    Spinner* spinner_;
};

} // namespace kelvra
