/*
 * Recognises one fixed script by matching it piece by piece from the front, without interpreting
 * AppleScript. Each matched piece is cut off the view, so the checks must run in the order of the
 * text.
 */
#include "platform/common/AdministratorScript.h"

#include "support/Text.h"

namespace kelvra {

namespace {

bool consume(std::string_view& rest, std::string_view prefix) {
    const bool found = rest.starts_with(prefix);
    if (found)
        rest.remove_prefix(prefix.size());
    return found;
}

bool isLabel(std::string_view text) {
    const std::string lowered = asciiLowercased(text);
    return !lowered.empty() && lowered.front() >= 'a' &&
           lowered.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string::npos;
}

/// Whether the first quote that is not escaped is the last character.
bool endsWithItsClosingQuote(std::string_view text) {
    // A backslash takes the next character with it, so an escaped quote does not end the text.
    // With no closing quote, or with more text after it, the index misses the last character.
    std::size_t index = 0;
    while (index < text.size() && text[index] != '"')
        index += text[index] == '\\' ? 2 : 1;
    return index + 1 == text.size();
}

} // namespace

std::optional<std::string> labelToBootOut(std::string_view script) {
    if (!consume(script, R"(do shell script "launchctl bootout system/)"))
        return std::nullopt;
    // Without a space this is all of the rest, and the match of the next piece then fails.
    const std::string_view label = script.substr(0, script.find(' '));
    script.remove_prefix(label.size());
    if (!isLabel(label) || !consume(script, R"( || true" with administrator privileges with prompt ")") ||
        !endsWithItsClosingQuote(script))
        return std::nullopt;
    return std::string(label);
}

ScriptRunner::Exit scriptRefusal() {
    return {.status = 1, .errorOutput = "This script can't be run on this system."};
}

} // namespace kelvra
