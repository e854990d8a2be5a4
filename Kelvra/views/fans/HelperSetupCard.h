#pragma once

#include "Kelvra/services/Completion.h"
#include "Kelvra/views/components/layout/Card.h"
#include "support/Lifetime.h"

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
    Task<> run(Task<> operation);

    AppModel& model_;
    bool isWorking_ = false;
    Label* title_;
    Label* warning_;
    Label* error_;
    Button* primary_;
    Button* restart_;
    QWidget* spinner_;
    Lifetime lifetime_;
};

} // namespace kelvra
