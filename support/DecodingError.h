#pragma once

#include <stdexcept>

namespace kelvra {

/// Stored bytes are not what their format asks for. `what()` says how.
class DecodingError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kelvra
