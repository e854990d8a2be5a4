/*
 * Records in order what the app asks the desktop to open or reveal, and opens nothing. Repeated
 * requests are kept as separate entries, and those for the system monitor are counted.
 */
#pragma once

#include "platform/Workspace.h"

#include <vector>

namespace kelvra {

struct FakeWorkspace final : Workspace {
    std::vector<std::string> openedURLs;
    std::vector<Path> openedFolders;
    std::vector<Path> revealed;
    int systemMonitorOpenings = 0;

    void openURL(const std::string& url) override { openedURLs.push_back(url); }
    void openFolder(const Path& folder) override { openedFolders.push_back(folder); }
    void reveal(const Path& file) override { revealed.push_back(file); }
    void openSystemMonitor() override { ++systemMonitorOpenings; }
};

} // namespace kelvra
