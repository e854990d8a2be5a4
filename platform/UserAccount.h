#pragma once

#include "support/Files.h"

#include <string>

namespace kelvra {

/// The user whom the app runs for.
struct UserAccount {
    std::string loginName;
    Path homeFolder;
    Path applicationSupportFolder;
};

} // namespace kelvra
