#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kelvra {

/// Whether a text may end in "…", as a very long name must.
enum class Elision { forbidden, allowed };

/// A line for each visible widget that sticks out of its parent, has less room than it needs, overlaps a neighbour in
/// its layout, or names a symbol that does not exist. Expect it to be empty.
[[nodiscard]] std::vector<std::string> layoutProblems(QWidget& window, Elision elision = Elision::forbidden);

} // namespace kelvra
