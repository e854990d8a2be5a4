/*
 * Adds a drawn magnifier and an Escape key that clears to Qt's own line edit, which does the rest
 * of the editing and painting.
 */
#include "Kelvra/views/components/controls/SearchField.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

#include <QKeyEvent>
#include <QToolButton>

namespace kelvra {

SearchField::SearchField(const QString& prompt) {
    setAccessibleName(prompt);
    setPlaceholderText(prompt);
    // Must come before the loop, which finds the button that this creates.
    setClearButtonEnabled(true);
    // Qt's clear button would be announced without a name.
    for (QToolButton* const button : findChildren<QToolButton*>())
        button->setAccessibleName(localized("Clear"));
    // The symbol covers 8 to 20 from the left, so the text starts just after it.
    setTextMargins(23, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SearchField::sizeHint() const {
    return {200, controlHeight + 2};
}

void SearchField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    WidgetPainter painter(this);
    drawSymbol(painter, QRect(8, 0, 12, height()), "magnifyingglass", 12, themeColor(ColorRole::secondary));
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    // In an empty field Escape has nothing to clear and goes on to QLineEdit like other keys.
    if (event->key() == Qt::Key_Escape && !text().isEmpty())
        clear();
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace kelvra
