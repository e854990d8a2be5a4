#pragma once

#include "support/Files.h"

#include <string>

namespace kelvra {

/// Hands things over to the desktop's other programs. For the main thread, which it never keeps waiting.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual void openURL(const std::string& url) = 0;
    virtual void openFolder(const Path& folder) = 0;
    /// Shows the file, selected, in the file manager.
    virtual void reveal(const Path& file) = 0;
    /// Does nothing where the desktop has none.
    virtual void openSystemMonitor() = 0;
};

} // namespace kelvra
