#include "platform/linux/ResetScriptRunner.h"

#include "platform/common/AdministratorScript.h"

namespace kelvra {

namespace {

ScriptRunner::Exit exitOf(const ServiceManager::Outcome& outcome) {
    using Kind = ServiceManager::Outcome::Kind;
    if (outcome.kind == Kind::success)
        return {};
    return {.status = 1, .errorOutput = outcome.kind == Kind::cancelled ? "User canceled. (-128)" : outcome.message};
}

} // namespace

void ResetScriptRunner::runAppleScript(const std::string& script, std::function<void(Exit)> completion) {
    const auto label = labelToBootOut(script);
    if (!label)
        return completion(scriptRefusal());
    serviceManager_.unregisterDaemon(
        *label + ".plist", [completion = std::move(completion)](const auto& outcome) { completion(exitOf(outcome)); });
}

} // namespace kelvra
