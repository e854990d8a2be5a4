#pragma once

#include "platform/ScriptRunner.h"
#include "platform/ServiceManager.h"

namespace kelvra {

/// Carries out the script that boots a daemon out by unregistering that daemon. No text of a script ever reaches a
/// shell, and any other script fails.
class ResetScriptRunner final : public ScriptRunner {
public:
    explicit ResetScriptRunner(ServiceManager& serviceManager) : serviceManager_(serviceManager) {}

    void runAppleScript(const std::string& script, std::function<void(Exit)> completion) override;

private:
    ServiceManager& serviceManager_;
};

} // namespace kelvra
