/*
 * Drives a window under test with Qt's test input and reads it back through the accessibility
 * interface. Widgets are looked up by spoken name among the visible ones below a root. Mouse input
 * is aimed at a point of a widget, scrolled into view if needed, and then sent to the window's
 * native handle. Lookups flush pending events before they read, and input flushes after it is
 * sent, so a step sees what the one before it caused. A wait that runs out ends in
 * std::runtime_error.
 */
#include "tests/harness/views/WindowDriver.h"

#include "Kelvra/views/components/theme/Style.h"
#include "tests/harness/Environment.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace kelvra {
namespace {

// Gives an empty string both for a widget without an accessible interface and for one whose text
// of that kind is empty.
QString spoken(QWidget& widget, QAccessible::Text kind) {
    const QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(&widget);
    return element ? element->text(kind) : QString();
}

// The root itself is not in the result, since findChildren starts below it. The flush comes first
// so that widgets awaiting deletion are gone before their pointers are collected.
QWidgetList visibleWidgets(QWidget& root) {
    flushEvents();
    QWidgetList widgets = root.findChildren<QWidget*>();
    widgets.removeIf([](const QWidget* widget) { return !widget->isVisible(); });
    return widgets;
}

// Returns the point in the widget's own coordinates, its centre if none is given. The walk goes up
// to the window, so nested scroll areas are scrolled from the inside out.
QPointF reveal(QWidget& widget, std::optional<QPointF> position) {
    flushEvents();
    const QPointF point = position.value_or(widget.rect().center());
    for (QWidget* above = &widget; !above->isWindow(); above = above->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(above); area && area->widget()->isAncestorOf(&widget)) {
            // mapTo needs an ancestor as its target, which the check above ensures: the scroll
            // bars of an area lie inside it but not inside its content.
            const QPoint inside = widget.mapTo(area->widget(), point).toPoint();
            area->ensureVisible(inside.x(), inside.y(), 0, 1);
        }
    return point;
}

// The window must have been shown, because windowHandle() is null until the native window exists.
// The point is mapped at the time of the call, so any scrolling has to be done by then.
void sendMouse(QTest::MouseAction action, Qt::MouseButton button, QWidget& widget, QPointF position) {
    QWidget* const window = widget.window();
    QTest::mouseEvent(action, window->windowHandle(), button, {}, widget.mapTo(window, position).toPoint());
    flushEvents();
}

} // namespace

void showWindow(QWidget& window, std::optional<QSize> size) {
    if (size)
        window.resize(*size);
    window.show();
    window.activateWindow();
    // The window system grants exposure and activation some time after show() returns. Key input
    // depends on the second, so waiting for exposure alone would not do.
    if (!eventuallyWithEvents([&] { return window.windowHandle()->isExposed() && window.isActiveWindow(); }))
        throw std::runtime_error("The window did not appear");
    flushEvents();
}

void flushEvents() {
    finishLayouts();
    QCoreApplication::processEvents();
    // processEvents can leave objects given to deleteLater alive when no event loop runs around
    // it, so their deletion is asked for explicitly. The null receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString spokenName(QWidget& widget) {
    return spoken(widget, QAccessible::Name);
}

QString spokenValue(QWidget& widget) {
    return spoken(widget, QAccessible::Value);
}

QString spokenDescription(QWidget& widget) {
    return spoken(widget, QAccessible::Description);
}

QWidgetList widgetsNamed(QWidget& root, const QString& name) {
    QWidgetList widgets = visibleWidgets(root);
    widgets.removeIf([&](QWidget* widget) {
        // "Save*" loses its star and matches "Save as"; without a star the whole name must be
        // equal, in the same case.
        return name.endsWith('*') ? !spokenName(*widget).startsWith(name.chopped(1)) : spokenName(*widget) != name;
    });
    return widgets;
}

bool shows(QWidget& root, const QString& name) {
    return !widgetsNamed(root, name).isEmpty();
}

QWidget& windowShowing(const QString& name) {
    // The active window is fetched anew in each attempt, as it can change or be null while a
    // window opens or closes.
    if (!eventuallyWithEvents(
            [&] { return QApplication::activeWindow() && shows(*QApplication::activeWindow(), name); }))
        throw std::runtime_error("No active window shows " + name.toStdString());
    return *QApplication::activeWindow();
}

// Unnamed widgets are left out; a name that two widgets share appears twice.
std::vector<std::string> visibleTexts(QWidget& root) {
    std::vector<std::string> texts;
    for (QWidget* widget : visibleWidgets(root))
        if (const QString name = spokenName(*widget); !name.isEmpty())
            texts.push_back(name.toStdString());
    return texts;
}

void click(QWidget& widget, std::optional<QPointF> position) {
    sendMouse(QTest::MouseClick, Qt::LeftButton, widget, reveal(widget, position));
}

void click(QWidget& root, const QString& name) {
    click(named(root, name));
}

void pressMouse(QWidget& widget, QPointF position) {
    sendMouse(QTest::MousePress, Qt::LeftButton, widget, reveal(widget, position));
}

void moveMouse(QWidget& widget, QPointF position) {
    // During a drag the position is taken as it is, since scrolling now would shift the content
    // under the pressed pointer.
    const bool isDragging = QGuiApplication::mouseButtons() != Qt::NoButton;
    sendMouse(QTest::MouseMove, Qt::NoButton, widget, isDragging ? position : reveal(widget, position));
}

void releaseMouse(QWidget& widget, QPointF position) {
    sendMouse(QTest::MouseRelease, Qt::LeftButton, widget, position);
}

void drag(QWidget& widget, QPointF from, QPointF to) {
    pressMouse(widget, from);
    // The halfway point gives the widget a move before the one that reaches the end: from (0, 0)
    // to (40, 10) it passes (20, 5).
    moveMouse(widget, (from + to) / 2);
    moveMouse(widget, to);
    releaseMouse(widget, to);
}

void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget.window()->windowHandle(), key, modifiers);
    flushEvents();
}

void typeText(QWidget& widget, const QString& text) {
    // Qt's key codes for Latin letters are those of the capitals, so "a" is sent as Key_A with the
    // text "a". Capitals are sent without Shift.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget.window()->windowHandle(),
                            static_cast<Qt::Key>(character.toUpper().unicode()), QString(character), {});
    flushEvents();
}

bool tabTo(QWidget& widget) {
    // The limit ends the search when the focus circles without reaching the widget. One that has
    // the focus already loses it to the first Tab and needs a whole round.
    for (int presses = 0; presses < 200; ++presses) {
        pressKey(widget, Qt::Key_Tab);
        if (widget.hasFocus())
            return true;
    }
    return false;
}

void openContextMenu(QWidget& widget, std::optional<QPointF> position) {
    sendMouse(QTest::MouseClick, Qt::RightButton, widget, reveal(widget, position));
}

QMenu& openMenu() {
    auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw std::runtime_error("No menu is open");
    return *menu;
}

// The text is compared as the action holds it, so an "&" that marks a shortcut letter must be
// given too.
void chooseFromMenu(const QString& item) {
    QMenu& menu = openMenu();
    for (QAction* action : menu.actions())
        if (action->text() == item) {
            // Return acts on the active item, so the item is made active first. The menu may be
            // gone after the flush, hence the return without touching it again.
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
            flushEvents();
            return;
        }
    throw std::runtime_error("The menu has no such item: " + item.toStdString());
}

void saveScreenshot(QWidget& window, const QString& name) {
    flushEvents();
    const Path file = buildFolder() / "screenshots" / (name.toStdString() + ".png");
    std::filesystem::create_directories(file.parent_path());
    if (!window.grab().save(QString::fromStdString(file)))
        throw std::runtime_error("Could not write " + file.string());
}

} // namespace kelvra
