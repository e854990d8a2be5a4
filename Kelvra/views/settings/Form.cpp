/*
 * Assembles the common look of the settings tabs from plain widgets. A tab passes rows made by
 * `labelledRow` to `section`, which puts them on a card between an optional header and footer, and
 * `form` stacks the sections.
 */
#include "Kelvra/views/settings/Form.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {
namespace {

constexpr int rowHeight = 36;
constexpr QMargins rowInsets{14, 0, 14, 0};

QWidget* dividedRows(const std::vector<QWidget*>& rows) {
    Stack* const list = column(0)->padded(rowInsets + QMargins(0, 2, 0, 2));
    for (QWidget* content : rows) {
        // The divider goes before each row but the first, so three rows get two dividers and none
        // lies at the card's edge.
        if (content != rows.front())
            list->add(new Divider);
        Stack* const line = row(0, {content});
        line->setFixedHeight(rowHeight);
        list->add(line);
    }
    return list;
}

QWidget* rowOf(Label* title, QWidget* content) {
    return row(8, {title->rigid(), spacer(), content});
}

} // namespace

Stack* form(std::initializer_list<QWidget*> sections) {
    return column(14, sections)->padded(20);
}

QWidget* section(const FormSection& content) {
    Stack* const group = column(6);
    // An empty header or footer adds no widget, so it leaves no gap in the column.
    if (!content.header.isEmpty())
        group->add(row(0, {new Label(content.header, fonts::headline)})->padded(rowInsets + QMargins(0, 4, 0, 2)));
    group->add(new Card(dividedRows(content.rows), 0));
    if (!content.footer.isEmpty())
        group->add(column(0, {paragraph(content.footer, fonts::footnote, ColorRole::secondary)})->padded(rowInsets));
    return group;
}

QWidget* labelledRow(const QString& title, QWidget* content) {
    return rowOf(new Label(title), content);
}

QWidget* labelledRow(QWidget* control) {
    // The control already carries this text as its accessible name, so the visible copy is hidden
    // from screen readers, which would otherwise meet it twice.
    return rowOf(hiddenFromAccessibility(new Label(control->accessibleName())), control);
}

} // namespace kelvra
