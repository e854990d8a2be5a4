#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class Label;

/// Says why there is nothing to show: a large symbol, a title and a sentence, centred in the room it is given.
class Placeholder final : public Stack {
public:
    Placeholder(const QString& symbolName, const QString& title, const QString& description);

    void setTitle(const QString& title);

private:
    Label* title_;
};

} // namespace kelvra
