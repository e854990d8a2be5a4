#pragma once

#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/root/SidebarContent.h"

namespace kelvra {

class Label;
class Surface;
class Symbol;

/// The verdict at the foot of the sidebar, in the colour of its level.
class SidebarStatus final : public Pressable {
public:
    SidebarStatus();

    void setStatus(const SidebarContent::Status& status);

private:
    Symbol* symbol_;
    Label* title_;
    Label* subtitle_;
    Surface* surface_ = nullptr;
};

} // namespace kelvra
