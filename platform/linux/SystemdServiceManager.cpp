#include "platform/linux/SystemdServiceManager.h"

#include "platform/common/ChildProcess.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/linux/SetupTexts.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/mman.h>

namespace kelvra {

namespace {

using Outcome = ServiceManager::Outcome;

/// The one daemon that there are units for.
constexpr std::string_view helperPlistName = "brisko-app.helper.plist";
constexpr std::string_view installedSocketUnit = "etc/systemd/system/brisko-app.helper.socket";
constexpr int promptDismissed = 126;

Outcome outcomeOf(const ChildProcess::Exit& exit) {
    if (exit.status == 0)
        return {};
    if (exit.status == promptDismissed)
        return {.kind = Outcome::Kind::cancelled};
    const std::string_view reason = trimmed(exit.errorOutput);
    return Outcome::failure(reason.empty() ? fmt::format("Setting up the helper failed with status {}.", exit.status)
                                           : validUTF8(reason));
}

/// A copy in memory that nobody, this process included, can change any more.
FileDescriptor sealedCopy(const Path& file) {
    const auto content = readFile(file);
    FileDescriptor copy(content ? ::memfd_create("KelvraHelper", MFD_CLOEXEC | MFD_ALLOW_SEALING) : -1);
    if (!copy || !writeAll(copy.get(), *content) || ::lseek(copy.get(), 0, SEEK_SET) != 0 ||
        ::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        throwFileError("Could not read", file);
    return copy;
}

} // namespace

SystemdServiceManager::SystemdServiceManager(Path root, Path bundleFolder, const CodeIdentity& app, Clock& clock,
                                             Queue& mainQueue)
    : root_(std::move(root)), bundleFolder_(std::move(bundleFolder)), app_(app), mainQueue_(mainQueue),
      worker_(clock.makeQueue("kelvra-setup")) {}

SystemdServiceManager::~SystemdServiceManager() {
    quitting_.request_stop();
}

ServiceManager::Status SystemdServiceManager::status(const std::string& plistName) const {
    if (plistName != helperPlistName)
        return Status::notFound;
    return fileExists(root_ / installedSocketUnit) ? Status::enabled : Status::notRegistered;
}

void SystemdServiceManager::registerDaemon(const std::string& plistName, Completion completion) {
    const auto install = [this, plistName] {
        if (status(plistName) == Status::notFound)
            return Outcome::failure(fmt::format("There is no service for {}.", plistName));
        return runSetup({"install", root_, SetupTexts::socketUnit, SetupTexts::serviceUnit, SetupTexts::returnFans},
                        verifiedHelper());
    };
    perform(install, std::move(completion));
}

void SystemdServiceManager::unregisterDaemon(const std::string& plistName, Completion completion) {
    const auto remove = [this, plistName] {
        return status(plistName) == Status::enabled ? runSetup({"remove", root_}, {}) : Outcome();
    };
    perform(remove, std::move(completion));
}

void SystemdServiceManager::perform(std::function<Outcome()> change, Completion completion) {
    worker_->post([this, change = std::move(change), complete = lifetime_.guarding(std::move(completion))]() mutable {
        Outcome outcome;
        try {
            outcome = change();
        } catch (const std::exception& error) {
            outcome = Outcome::failure(error.what());
        }
        mainQueue_.post([complete = std::move(complete), outcome]() mutable { complete(outcome); });
    });
}

FileDescriptor SystemdServiceManager::verifiedHelper() const {
    // The bundle is the user's to change, so what is checked must be the very bytes that root will get.
    FileDescriptor helper = sealedCopy(bundleFolder_ / "KelvraHelper");
    const auto team = ExecutableIdentity(fmt::format("/proc/self/fd/{}", helper.get())).teamIdentifier();
    if (!team || team != app_.teamIdentifier())
        throw std::runtime_error("The helper in Kelvra's folder doesn't carry Kelvra's signature. Reinstall Kelvra.");
    return helper;
}

Outcome SystemdServiceManager::runSetup(const std::vector<std::string>& arguments, const FileDescriptor& input) const {
    const Path pkexec = root_ / "usr/bin/pkexec";
    if (!fileExists(root_ / "run/systemd/system"))
        return Outcome::failure("The fan control helper needs systemd, which isn't running on this computer.");
    if (!fileExists(pkexec))
        return Outcome::failure(
            "Setting up the fan control helper needs pkexec, which isn't installed on this computer.");

    // Without the option, a desktop that has no password dialog would wait unseen in the terminal that started the app.
    std::vector<std::string> command{pkexec, "--disable-internal-agent", "/bin/sh",
                                     "-c",   SetupTexts::helperSetup,    "helper-setup"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess setup(command, ChildProcess::Output::captured, input);
    // Once it runs as root it is out of this signal's reach, and finishes.
    const std::stop_callback dismissesPrompt(quitting_.get_token(), [pid = setup.pid()] { ::kill(pid, SIGTERM); });
    return outcomeOf(setup.wait());
}

} // namespace kelvra
