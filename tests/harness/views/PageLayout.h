#pragma once

#include "tests/harness/views/LayoutProblems.h"

#include <QSize>
#include <QString>

namespace kelvra {

class TestTheme;

/// What the main window leaves to a page, at its default size and at its smallest.
inline constexpr QSize defaultPageSize{740, 660};
inline constexpr QSize smallestPageSize{540, 520};

/// Expects no layout problems in either theme, at both sizes and at full length, and saves a picture of each. It leaves
/// the page light and at its default size.
void expectCleanPage(QWidget& page, TestTheme& theme, const QString& name, Elision elision = Elision::forbidden);

} // namespace kelvra
