/*
 * Looks up the Unicode numeric type of each character and stops at the first that has none.
 */
#include "support/locale/Numerals.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kelvra {

bool hasOnlyNumerals(std::string_view text) {
    const auto characters = icu::UnicodeString::fromUTF8(text);
    // Steps by whole code points, since numerals outside the basic plane take two UTF-16 units.
    for (int index = 0; index < characters.length(); index = characters.moveIndex32(index, 1))
        if (u_getIntPropertyValue(characters.char32At(index), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return false;
    return true;
}

} // namespace kelvra
