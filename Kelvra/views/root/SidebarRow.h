#pragma once

#include "Kelvra/views/components/controls/Pressable.h"

namespace kelvra {

class Label;
class Symbol;

/// A line of the sidebar: a symbol, a title and a value. The selected one lies on the accent colour.
class SidebarRow : public Pressable {
public:
    /// From the row's edge to its symbol.
    static constexpr int inset = 7;

    struct Content {
        QString symbol;
        ColorRole symbolColor = ColorRole::secondary;
        QString title;
        QString value;
        ColorRole valueColor = ColorRole::secondary;
        bool isSelected = false;
    };

    SidebarRow();

    void setRow(const Content& content);

private:
    void paintEvent(QPaintEvent* event) override;

    Symbol* symbol_;
    Label* title_;
    Label* value_;
    bool isSelected_ = false;
};

} // namespace kelvra
