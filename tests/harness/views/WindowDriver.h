#pragma once

#include "tests/harness/desktop/EventuallyWithEvents.h"

#include <QMenu>
#include <QWidget>

#include <optional>
#include <stdexcept>

// Works a window as a user would. Input goes in through the window, so a widget that is covered, hidden or disabled
// does not get it. Positions are the widget's own; a widget that is scrolled out of sight is first brought into it.

namespace kelvra {

/// Shows and activates the window, and waits until it is on screen.
void showWindow(QWidget& window, std::optional<QSize> size = {});
/// Runs what is pending, so that layouts are up to date.
void flushEvents();

/// As a screen reader gets them.
[[nodiscard]] QString spokenName(QWidget& widget);
[[nodiscard]] QString spokenValue(QWidget& widget);
/// What the Linux accessibility bus carries besides the name, which is also where a value that is no number goes.
[[nodiscard]] QString spokenDescription(QWidget& widget);

/// The visible widgets below `root` that have that spoken name, outermost first. A trailing "*" stands for any rest.
[[nodiscard]] QWidgetList widgetsNamed(QWidget& root, const QString& name);
[[nodiscard]] bool shows(QWidget& root, const QString& name);
/// Waits until a window that shows it has the keyboard; throws if none gets it.
[[nodiscard]] QWidget& windowShowing(const QString& name);
/// The names of all visible labels and controls, for `Contains` and for failure messages.
[[nodiscard]] std::vector<std::string> visibleTexts(QWidget& root);

/// The first of that name and type, controls before labels; throws if there is none.
template <class Widget = QWidget>
[[nodiscard]] Widget& named(QWidget& root, const QString& name) {
    QWidgetList found = widgetsNamed(root, name);
    std::ranges::stable_partition(found, [](const QWidget* widget) {
        return widget->focusPolicy() != Qt::NoFocus || widget->inherits("QAbstractButton");
    });
    for (QWidget* widget : found)
        if (auto* typed = dynamic_cast<Widget*>(widget))
            return *typed;
    throw std::runtime_error("No such widget is visible: " + name.toStdString());
}

void click(QWidget& widget, std::optional<QPointF> position = {});
void click(QWidget& root, const QString& name);
void pressMouse(QWidget& widget, QPointF position);
/// Hovers, or drags between a press and a release.
void moveMouse(QWidget& widget, QPointF position);
void releaseMouse(QWidget& widget, QPointF position);
void drag(QWidget& widget, QPointF from, QPointF to);

/// To whatever has the focus in the widget's window.
void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void typeText(QWidget& widget, const QString& text);
/// Presses Tab until the widget has the focus; false if it never gets it.
[[nodiscard]] bool tabTo(QWidget& widget);

/// A right click. The menu must be opened with `popup`, not `exec`.
void openContextMenu(QWidget& widget, std::optional<QPointF> position = {});
/// These throw when no menu is open.
[[nodiscard]] QMenu& openMenu();
void chooseFromMenu(const QString& item);

/// Writes screenshots/<name>.png in the build folder. QT_SCALE_FACTOR=2 gives it at twice the resolution.
void saveScreenshot(QWidget& window, const QString& name);

} // namespace kelvra
