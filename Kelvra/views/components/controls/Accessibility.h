#pragma once

#include <QAccessible>
#include <QWidget>

// A widget's label and hint are Qt's `setAccessibleName` and `setAccessibleDescription`.

namespace kelvra {

/// Makes Qt take our elements for the widgets that have a role and for scroll areas. Each widget that needs them calls
/// it, after the application exists, so that they are asked for before Qt's own.
void installAccessibleElements();
/// Makes the widget one element of that role, with no elements inside. Without a name of its own it reads out the
/// names and texts of what it holds.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);
/// For a widget that has a role, as all our controls do.
void setAccessibleValue(QWidget& widget, const QString& value);
void setAccessibleSelected(QWidget& widget, bool isSelected);

template <class Widget>
Widget* combinedForAccessibility(Widget* widget) {
    setAccessibleRole(*widget, QAccessible::StaticText);
    return widget;
}

template <class Widget>
Widget* hiddenFromAccessibility(Widget* widget) {
    setAccessibleRole(*widget, QAccessible::NoRole);
    return widget;
}

} // namespace kelvra
