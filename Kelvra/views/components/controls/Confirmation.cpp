/*
 * Builds a modal question with a Cancel button and a destructive one, and runs the callback only
 * if the dialog is accepted. Both buttons merely end the dialog; its accepted signal carries the
 * answer on to the caller.
 */
#include "Kelvra/views/components/controls/Confirmation.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"

#include <QDialog>

namespace kelvra {

void askToConfirm(QWidget& parent, const Confirmation& confirmation, std::function<void()> onConfirm) {
    auto* const dialog = new QDialog(&parent);
    // open() returns before there is an answer, so the dialog lives on the heap and is deleted
    // once it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(confirmation.action);

    auto* const cancel = new Button(localized("Cancel"));
    auto* const confirm = new Button(confirmation.action, Button::Kind::destructive);
    Stack* const texts = column(4, {paragraph(confirmation.title, fonts::headline),
                                    paragraph(confirmation.message, fonts::callout, ColorRole::secondary)});
    Stack* const question = row(16, {new Symbol("exclamationmark.triangle.fill", Font{26}, ColorRole::orange), texts});
    setFittedContent(*dialog, column(20, {question, row(8, {spacer(), cancel, confirm})})->padded(20), 360);
    cancel->setDefault(true);

    QObject::connect(cancel, &Button::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &Button::clicked, dialog, &QDialog::accept);
    // With the parent as the context, the callback is dropped if the parent is destroyed first.
    QObject::connect(dialog, &QDialog::accepted, &parent, std::move(onConfirm));
    dialog->open();
}

} // namespace kelvra
