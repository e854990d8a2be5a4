#include "smc/SMCFourCC.h"

#include "support/Text.h"

#include <array>

namespace kelvra {

std::string SMCFourCC::decode(std::uint32_t code) {
    const std::array bytes{static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                           static_cast<char>(code)};
    return validUTF8({bytes.data(), bytes.size()});
}

} // namespace kelvra
