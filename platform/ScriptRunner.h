#pragma once

#include <functional>
#include <string>

namespace kelvra {

/// Runs an AppleScript that asks for administrator privileges. For the main thread, where it calls the completion.
class ScriptRunner {
public:
    struct Exit {
        /// Not 0 when the script failed, was cancelled or could not be launched.
        int status = 0;
        /// Holds "-128" when the user dismissed the prompt.
        std::string errorOutput;
    };

    virtual ~ScriptRunner() = default;
    virtual void runAppleScript(const std::string& script, std::function<void(Exit)> completion) = 0;
};

} // namespace kelvra
