#pragma once

#include "Kelvra/views/components/layout/Stack.h"

#include <vector>

namespace kelvra {

// A settings tab is a form: rows, grouped into sections on cards.

struct FormSection {
    QString header;
    std::vector<QWidget*> rows;
    QString footer;
};

Stack* form(std::initializer_list<QWidget*> sections);
QWidget* section(const FormSection& content);

/// The title at the leading edge, and the content at the trailing one.
QWidget* labelledRow(const QString& title, QWidget* content);
/// Titled with the control's accessible name.
QWidget* labelledRow(QWidget* control);

} // namespace kelvra
