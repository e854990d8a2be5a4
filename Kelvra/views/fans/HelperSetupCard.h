#pragma once

#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {

class AppModel;
class Button;
class Label;

/// Explains why the helper is needed, and offers the step that moves its setup forward.
class HelperSetupCard final : public Card {
public:
    explicit HelperSetupCard(AppModel& model);

    void refresh();

private:
    void performPrimaryAction();
    void restartMac();

    AppModel& model_;
    Label* title_;
    Label* warning_;
    Label* error_;
    Button* primary_;
    Button* restart_;
    QWidget* spinner_;
};

} // namespace kelvra
