#pragma once

#include "platform/ScriptRunner.h"
#include "platform/simulated/SimulatedServiceManager.h"

namespace kelvra {

/// Boots the simulated daemon out without asking for a password, and refuses any other script.
class SimulatedScriptRunner final : public ScriptRunner {
public:
    SimulatedScriptRunner(SimulatedServiceManager& serviceManager, Queue& mainQueue)
        : serviceManager_(serviceManager), mainQueue_(mainQueue) {}

    void runAppleScript(const std::string& script, std::function<void(Exit)> completion) override;

private:
    SimulatedServiceManager& serviceManager_;
    Queue& mainQueue_;
};

} // namespace kelvra
