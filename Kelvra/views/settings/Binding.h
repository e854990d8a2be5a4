#pragma once

#include "Kelvra/views/components/controls/PopUp.h"
#include "Kelvra/views/components/controls/Switch.h"

#include <algorithm>
#include <array>
#include <functional>

namespace kelvra {

/// Calls `show` now, and after each change for as long as the view lives.
template <class Owner, class Show>
void follow(QWidget* view, const Owner& owner, void (Owner::*changed)(), const Show& show) {
    QObject::connect(&owner, changed, view, show);
    show();
}

/// A setting of an observable object, which a control both shows and edits.
template <class Owner, class Value>
struct Binding {
    Owner& owner;
    Value (Owner::*get)() const;
    void (Owner::*set)(Value);
    void (Owner::*changed)();

    [[nodiscard]] Value value() const { return std::invoke(get, owner); }
    void setValue(Value value) const { std::invoke(set, owner, value); }
};

template <class Owner, class Value>
Binding(Owner&, Value (Owner::*)() const, void (Owner::*)(Value), void (Owner::*)()) -> Binding<Owner, Value>;

template <class Owner>
QWidget* enabledWhile(Binding<Owner, bool> binding, QWidget* view) {
    follow(view, binding.owner, binding.changed, [=] { view->setEnabled(binding.value()); });
    return view;
}

template <class Owner>
Switch* boundSwitch(const QString& title, Binding<Owner, bool> binding) {
    auto* const control = new Switch(title);
    follow(control, binding.owner, binding.changed, [=] { control->setChecked(binding.value()); });
    QObject::connect(control, &Switch::clicked, control, [=](bool isOn) { binding.setValue(isOn); });
    return control;
}

/// With a text for each of the values, in their order.
template <class Owner, class Value, std::size_t Count>
PopUp* boundPopUp(const QString& title, Binding<Owner, Value> binding, std::array<Value, Count> values,
                  const QStringList& texts) {
    auto* const control = new PopUp(title, texts);
    follow(control, binding.owner, binding.changed, [=] {
        control->setCurrentIndex(static_cast<int>(std::ranges::find(values, binding.value()) - values.begin()));
    });
    QObject::connect(control, &PopUp::chosen, control, [=](int index) { binding.setValue(values.at(index)); });
    return control;
}

} // namespace kelvra
