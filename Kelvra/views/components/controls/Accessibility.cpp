#include "Kelvra/views/components/controls/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>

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

QAccessibleInterface* makeElement(const QString&, QObject* object) {
    const bool hasRole = object->isWidgetType() && object->property(roleProperty).isValid();
    return hasRole ? new Element(static_cast<QWidget*>(object)) : nullptr;
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    QAccessible::installFactory(makeElement); // Qt installs a factory only once.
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
