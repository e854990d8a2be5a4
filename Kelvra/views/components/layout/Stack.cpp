/*
 * Builds nested rows and columns from widgets. A Stack places nothing itself: it hands its
 * children, spacing and alignment to a StackLayout. Its aligned and padded return the stack, so
 * that they chain inside an expression. setContent and setFittedContent instead give an ordinary
 * widget a single child.
 */
#include "Kelvra/views/components/layout/Stack.h"

#include "Kelvra/views/components/layout/StackLayout.h"

namespace kelvra {
namespace {

class Spacer final : public QWidget {
public:
    explicit Spacer(int minimum) : minimum_(minimum) {}

    // A spacer is made before its stack, so it learns its direction only when it is added.
    void stretchAlong(Qt::Orientation axis) {
        QSize size(minimum_, 0);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumSize(axis == Qt::Horizontal ? size : size.transposed());
        setSizePolicy(axis == Qt::Horizontal ? policy : policy.transposed());
    }

private:
    int minimum_;
};

} // namespace

Stack::Stack(Qt::Orientation axis, int spacing, std::initializer_list<QWidget*> children)
    : layout_(new StackLayout(axis, spacing)) {
    setLayout(layout_);
    for (QWidget* child : children)
        add(child);
}

void Stack::add(QWidget* child) {
    if (auto* space = dynamic_cast<Spacer*>(child))
        space->stretchAlong(layout_->axis());
    layout_->addWidget(child);
}

Stack* Stack::aligned(Qt::Alignment alignment) {
    layout_->setCrossAlignment(alignment);
    return this;
}

Stack* Stack::padded(QMargins margins) {
    setContentsMargins(margins);
    return this;
}

Stack* row(int spacing, std::initializer_list<QWidget*> children) {
    return new Stack(Qt::Horizontal, spacing, children);
}

Stack* column(int spacing, std::initializer_list<QWidget*> children) {
    return new Stack(Qt::Vertical, spacing, children);
}

QWidget* spacer(int minimum) {
    return new Spacer(minimum);
}

// The host must not have a layout yet. The margins come on top of the host's own contents margins.
void setContent(QWidget& host, QWidget* content, QMargins margins) {
    auto* const layout = new QVBoxLayout(&host);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
}

void setFittedContent(QWidget& window, QWidget* content, int width) {
    // With the width fixed, only the height can change when the window follows its layout's size
    // hint.
    content->setFixedWidth(width);
    setContent(window, content);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kelvra
