/*
 * Creates signing keys, prints their public half as hexadecimal text, signs executables and turns
 * a bundle into a release with its feed. A command counts only with its exact number of operands;
 * anything else prints the usage and returns 2, while an exception prints its message and returns
 * the general failure status.
 */
#include "platform/common/MainBundle.h"
#include "platform/common/signing/CodeSignature.h"
#include "platform/common/signing/HexText.h"
#include "platform/common/updates/UpdatePackage.h"

#include <fmt/core.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace kelvra;

constexpr int usageStatus = 2;
constexpr std::string_view usage = R"(usage: kelvra-signer create-key KEY
       kelvra-signer public-key KEY
       kelvra-signer sign KEY IDENTIFIER EXECUTABLE
       kelvra-signer release KEY BUNDLE OUTPUT-FOLDER
)";

// The feed is written after the package, so a failure in between leaves no new feed that points to
// a missing package.
void writeRelease(const SigningKey& key, const Path& bundle, const Path& folder) {
    const std::string package = packBundle(bundle);
    const Release release = Release::describing(loadBundle(bundle), package);
    std::filesystem::create_directories(folder);
    writeAtomically(folder / release.url, package);
    writeAtomically(folder / "updates.plist", release.feed(key));
}

int run(const std::vector<std::string>& arguments) {
    const auto isCommand = [&](std::string_view name, std::size_t operands) {
        // The command itself counts as one, so sign needs four arguments. The size is compared
        // first, because front() requires a vector that is not empty.
        return arguments.size() == 1 + operands && arguments.front() == name;
    };
    if (isCommand("create-key", 1)) {
        SigningKey::generate().save(arguments[1]);
    } else if (isCommand("public-key", 1)) {
        fmt::print("{}\n", hexText(SigningKey::load(arguments[1]).publicKey()));
    } else if (isCommand("sign", 3)) {
        signExecutable(arguments[3], arguments[2], SigningKey::load(arguments[1]));
    } else if (isCommand("release", 3)) {
        writeRelease(SigningKey::load(arguments[1]), arguments[2], arguments[3]);
    } else {
        fmt::print(stderr, "{}", usage);
        return usageStatus;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        fmt::print(stderr, "kelvra-signer: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
