#pragma once

#include "Kelvra/views/components/controls/Pressable.h"

namespace kelvra {

class Label;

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
        bool operator==(const Content&) const = default;
    };

    SidebarRow();

    void setRow(const Content& content);

private:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] ColorRole ink(ColorRole usual) const { return content_.isSelected ? ColorRole::onAccent : usual; }

    Label* title_;
    Label* value_;
    Content content_;
};

} // namespace kelvra
