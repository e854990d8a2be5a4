#pragma once

#include <optional>
#include <span>
#include <string>

namespace kelvra {

/// The values of a System Management Controller as plain numbers, for an `SMCDevice` to serve. One call at a time.
class SMCKeyTable {
public:
    /// How a value travels, which also fixes its size. "flt" is a float, "sp78" and "fpe2" are fixed-point.
    enum class Type { flt, ui8, ui16, ui32, sp78, fpe2 };

    struct Key {
        /// Four characters.
        std::string name;
        Type type = Type::flt;
    };

    virtual ~SMCKeyTable() = default;

    /// Called when "#KEY" is read, as a client does before it lists the keys: the moment to look for new ones.
    virtual void refresh() {}
    /// Without "#KEY", which the device adds. Asked at every call, so it must be cheap. The index that the other two
    /// get refers to the latest answer.
    [[nodiscard]] virtual std::span<const Key> keys() = 0;
    /// Empty when the value cannot be read just now.
    [[nodiscard]] virtual std::optional<double> read(std::size_t index) = 0;
    /// False refuses the write. The value is finite.
    [[nodiscard]] virtual bool write(std::size_t index, double value) = 0;
};

} // namespace kelvra
