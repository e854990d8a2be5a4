#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class Label;
class Symbol;

/// Says why there is nothing to show: a large symbol, a title and a sentence, centred in the room it is given.
class Placeholder final : public Stack {
public:
    Placeholder(const QString& symbolName, const QString& title, const QString& description);

    void setTitle(const QString& title);
    /// All that it says, for a page that says one thing or another.
    void setMessage(const QString& symbolName, const QString& title, const QString& description);

private:
    Symbol* symbol_;
    Label* title_;
    Label* description_;
};

} // namespace kelvra
