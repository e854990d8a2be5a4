/*
 * Compares two texts with an ICU collator that each thread keeps for the current locale.
 */
#include "support/locale/Collation.h"

#include "support/locale/PerLocale.h"

#include <unicode/coll.h>

#include <memory>

namespace kelvra {

bool sortsBefore(std::string_view first, std::string_view second) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local PerLocale<std::unique_ptr<icu::Collator>> collators;
    const auto& collator = collators.get([&](const icu::Locale& locale) {
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
        if (made)
            made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        return made;
    });
    // Without a collator the bytes decide. They put "Core 10" before "Core 2", but still give
    // sorting a consistent order.
    return collator ? collator->compareUTF8(first, second, status) == UCOL_LESS : first < second;
}

} // namespace kelvra
