#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kelvra {

struct Confirmation {
    QString title;
    QString message;
    /// The title of the destructive button.
    QString action;
};

/// Asks in a dialog over the widget's window, and returns at once. The dialog goes away with the widget, so do not pass
/// one in a popup that closes. Cancel, Escape and Return do nothing but close it.
void askToConfirm(QWidget& parent, const Confirmation& confirmation, std::function<void()> onConfirm);

} // namespace kelvra
