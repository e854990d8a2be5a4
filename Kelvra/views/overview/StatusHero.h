#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class AppIcon;
class AppModel;
class Label;
class Symbol;

/// The verdict on how the Mac is coping, with the busiest app when it is not cool.
class StatusHero final : public Stack {
public:
    explicit StatusHero(const AppModel& model);

private:
    void refresh();

    const AppModel& model_;
    Symbol* level_;
    Label* headline_;
    Label* detail_;
    AppIcon* appIcon_;
    Label* appText_;
    Stack* appLine_;
    Label* pressure_;
};

} // namespace kelvra
