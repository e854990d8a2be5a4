#include "Kelvra/views/components/controls/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace kelvra {
namespace {

constexpr const char* roleProperty = "accessibleRole";
constexpr const char* valueProperty = "accessibleValue";
constexpr const char* selectedProperty = "accessibleSelected";

QString spokenName(const QWidget& widget) {
    if (widget.property(roleProperty) == QVariant(int{QAccessible::NoRole}))
        return {};
    if (!widget.accessibleName().isEmpty())
        return widget.accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        return button->text();
    QStringList names;
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->isWindow())
            names.append(spokenName(*child));
    names.removeAll(QString());
    return names.join(", ");
}

class Element final : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    [[nodiscard]] QAccessible::Role role() const override {
        return static_cast<QAccessible::Role>(widget()->property(roleProperty).toInt());
    }

    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name: return spokenName(*widget());
        case QAccessible::Value: return value();
        // The Linux accessibility bus carries only numbers as values, so the value that the eye reads leads the hint.
        case QAccessible::Description: {
            const QString hint = QAccessibleWidget::text(kind);
            return value().isEmpty() ? hint : hint.isEmpty() ? value() : value() + ", " + hint;
        }
        default: return QAccessibleWidget::text(kind);
        }
    }

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = state.invisible || role() == QAccessible::NoRole;
        state.selected = widget()->property(selectedProperty).toBool();
        state.checkable = button() && button()->isCheckable();
        state.checked = button() && button()->isChecked();
        return state;
    }

    [[nodiscard]] QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled() && button())
            names = {pressAction()};
        else if (widget()->isEnabled() && (role() == QAccessible::Slider || role() == QAccessible::SpinBox))
            names = {increaseAction(), decreaseAction()};
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() && button()) {
            button()->click();
        } else if (name == increaseAction() || name == decreaseAction()) {
            QKeyEvent key(QEvent::KeyPress, name == increaseAction() ? Qt::Key_Up : Qt::Key_Down, {});
            QCoreApplication::sendEvent(widget(), &key);
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    [[nodiscard]] QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
    [[nodiscard]] QString value() const { return widget()->property(valueProperty).toString(); }
};

/// A scroll area as Qt presents it: its viewport, then the scroll bars and the corner that show. A screen reader asks
/// for a child by the count that it read a moment before, and a scroll bar goes when the content comes to fit, so a
/// child that is no longer there is answered with nothing. (Qt's own element reads past the end of its list.)
class ScrollArea final : public QAccessibleWidget {
public:
    explicit ScrollArea(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

    [[nodiscard]] int childCount() const override { return static_cast<int>(parts().size()); }

    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = parts();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }

    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const QObject* const object = child ? child->object() : nullptr;
        const QWidgetList shown = parts();
        const auto found = std::ranges::find(shown, object);
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }

    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        if (!area()->isVisible())
            return nullptr;
        for (QWidget* part : parts())
            if (QRect(part->mapToGlobal(QPoint()), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        return nullptr;
    }

private:
    [[nodiscard]] QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    [[nodiscard]] QWidgetList parts() const {
        QWidgetList shown;
        if (QWidget* const viewport = area()->viewport())
            shown.append(viewport);
        // Each scroll bar sits in a container of its own, which is what Qt lists.
        for (const QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
            if (bar && bar->isVisible())
                shown.append(bar->parentWidget());
        if (QWidget* const corner = area()->cornerWidget(); corner && corner->isVisible())
            shown.append(corner);
        return shown;
    }
};

/// Qt asks each factory about each class of the object, most derived first, so a view of items, which is a scroll area
/// too, keeps Qt's element of its own class.
QAccessibleInterface* makeElement(const QString& className, QObject* object) {
    if (!object->isWidgetType())
        return nullptr;
    if (object->property(roleProperty).isValid())
        return new Element(static_cast<QWidget*>(object));
    if (className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea"))
        return new ScrollArea(static_cast<QAbstractScrollArea*>(object));
    return nullptr;
}

} // namespace

void installAccessibleElements() {
    QAccessible::installFactory(makeElement); // Qt installs a factory only once.
}

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    installAccessibleElements();
    widget.setProperty(roleProperty, int{role});
}

void setAccessibleValue(QWidget& widget, const QString& value) {
    if (widget.property(valueProperty) == value)
        return;
    widget.setProperty(valueProperty, value);
    QAccessibleValueChangeEvent event(&widget, value);
    QAccessible::updateAccessibility(&event);
}

void setAccessibleSelected(QWidget& widget, bool isSelected) {
    widget.setProperty(selectedProperty, isSelected);
}

} // namespace kelvra
