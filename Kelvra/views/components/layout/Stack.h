#pragma once

#include <QWidget>

#include <initializer_list>

// Screens are nests of rows and columns:
//
//     setContent(*this, column(12, {row(8, {title_, spacer(), badge_}), sparkline_}));
//
// A child gets the size that it asks for, and all there is only if it expands (a spacer, a card, a slider, a stack that
// holds one, or anything `expanding`). When a row is short of room its widest texts give way first. A hidden child, or
// a stack of hidden children, takes neither room nor spacing.

namespace kelvra {

class StackLayout;

class Stack : public QWidget {
public:
    Stack(Qt::Orientation axis, int spacing, std::initializer_list<QWidget*> children = {});

    void add(QWidget* child);
    /// Across the axis. A column starts with AlignLeft and takes AlignHCenter or AlignRight; a row starts with
    /// AlignVCenter and takes AlignTop, or AlignBaseline for labels and controls of one line.
    Stack* aligned(Qt::Alignment alignment);
    Stack* padded(QMargins margins);
    Stack* padded(int all) { return padded({all, all, all, all}); }

private:
    StackLayout* layout_;
};

Stack* row(int spacing, std::initializer_list<QWidget*> children = {});
Stack* column(int spacing, std::initializer_list<QWidget*> children = {});
/// Flexible space along the axis of its stack.
QWidget* spacer(int minimum = 0);

/// Makes the content fill the host, which from then on asks for the content's size.
void setContent(QWidget& host, QWidget* content, QMargins margins = {});
/// As `setContent`, for a window of a fixed width whose height always fits the content.
void setFittedContent(QWidget& window, QWidget* content, int width);

template <class Widget>
Widget* sized(Widget* widget, int width, int height) {
    widget->setFixedSize(width, height);
    return widget;
}

/// Takes all the width that it is offered.
template <class Widget>
Widget* expanding(Widget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    widget->setSizePolicy(policy);
    return widget;
}

} // namespace kelvra
