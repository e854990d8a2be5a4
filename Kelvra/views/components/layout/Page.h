#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class Label;

/// The base of the main window's pages: a bar with the title and the page's tools, over the body.
class Page : public Stack {
public:
    static constexpr int barHeight = 44;

    explicit Page(const QString& title);

    void setSubtitle(const QString& subtitle);
    /// At the bar's trailing end.
    void addTool(QWidget* tool);
    /// Call it once. The body fills what is left.
    void setBody(QWidget* body);

private:
    Label* subtitle_;
    Stack* bar_;
};

} // namespace kelvra
