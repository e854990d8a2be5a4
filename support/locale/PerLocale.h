#pragma once

#include "support/locale/CurrentLocale.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>

namespace kelvra {

/// An ICU service, which is costly to make, kept until the locale changes. Declare it `thread_local`.
template <class Service>
class PerLocale final {
public:
    template <class Make>
    Service& get(Make make) {
        if (std::string name = currentLocaleName(); !service_ || name != name_) {
            service_.emplace(make(icu::Locale(name.c_str())));
            name_ = std::move(name);
        }
        return *service_;
    }

private:
    std::string name_;
    std::optional<Service> service_;
};

[[nodiscard]] inline std::string toUTF8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace kelvra
