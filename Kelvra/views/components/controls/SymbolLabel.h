#pragma once

#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

/// A symbol before a text, in one font and colour. The symbol stays with the first line.
class SymbolLabel final : public Stack {
public:
    explicit SymbolLabel(const QString& symbolName = {}, const QString& text = {}, Font font = fonts::body,
                         ColorRole color = ColorRole::primary);

    void setLabel(const QString& symbolName, const QString& text, ColorRole color = ColorRole::primary);
    SymbolLabel* wrapping();

private:
    Symbol* symbol_;
    Label* label_;
};

} // namespace kelvra
