/*
 * Recognises a script that boots out a daemon and passes its label on; any other gets its refusal
 * through the main queue, not at once.
 */
#include "platform/simulated/SimulatedScriptRunner.h"

#include "platform/common/AdministratorScript.h"

namespace kelvra {

void SimulatedScriptRunner::runAppleScript(const std::string& script, std::function<void(Exit)> completion) {
    if (const auto label = labelToBootOut(script))
        serviceManager_.bootOut(*label, [completion = std::move(completion)] { completion({}); });
    else
        mainQueue_.post([completion = std::move(completion)] { completion(scriptRefusal()); });
}

} // namespace kelvra
