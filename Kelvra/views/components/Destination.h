#pragma once

#include "support/RawValues.h"

#include <QString>

namespace kelvra {

/// The main window's pages, in the order of the sidebar and of their shortcuts.
enum class Destination { overview, sensors, fans, battery };

template <>
struct RawValues<Destination> {
    static constexpr std::array texts{"overview", "sensors", "fans", "battery"};
};

[[nodiscard]] QString title(Destination destination);
[[nodiscard]] const char* symbolName(Destination destination);

} // namespace kelvra
