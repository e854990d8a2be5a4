#pragma once

#include <QFont>

namespace kelvra {

/// The font with its tabular figures switched on; the font itself where it has none.
[[nodiscard]] QFont withTabularDigits(QFont font);

} // namespace kelvra
