#pragma once

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Theme.h"

namespace kelvra {

class Label;
class Symbol;

/// A tinted symbol beside a headline and its explanation, read out as one element.
class Notice : public Stack {
public:
    struct Content {
        QString title;
        QString detail;
        QString symbol;
        ColorRole tint = ColorRole::secondary;
        bool operator==(const Content&) const = default;
    };

    Notice();

    void setNotice(const Content& content);

private:
    Symbol* symbol_;
    Label* title_;
    Label* detail_;
};

} // namespace kelvra
