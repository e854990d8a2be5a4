/*
 * Plays the service manager on top of the Mac's `helper` setting, which is the only record of a
 * registration. Processes follow from it: the connector starts the daemon when a client asks for
 * one of its services, and every stop runs on the worker, since it can block for long. Outcomes go
 * back through the main queue.
 */
#include "platform/simulated/SimulatedServiceManager.h"

#include "platform/common/PropertyList.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

using Helper = SimulatedSettings::Helper;

ServiceManager::Outcome notFound(const std::string& plistName) {
    return ServiceManager::Outcome::failure(fmt::format("The app has no usable {}.", plistName));
}

// The test and the write are one change, so a standing other than `from` is left as it is.
void changeHelper(SimulatedMac& mac, Helper from, Helper to) {
    mac.changeSettings([=](SimulatedSettings& settings) {
        if (settings.helper == from)
            settings.helper = to;
    });
}

} // namespace

// `isEnabled()` reads the name, the daemon and the Mac, so these members must be declared before
// `wasEnabled_`. The subscription is declared last and so ends first, while the worker that it
// posts to still exists.
SimulatedServiceManager::SimulatedServiceManager(const Path& bundle, std::string plistName, SimulatedMac& mac,
                                                 Queue& mainQueue)
    : plistName_(std::move(plistName)), daemon_(readDaemon(bundle / plistName_)), mac_(mac), mainQueue_(mainQueue),
      connector_(SimulatedMac::sharedFolder(), [this](const std::string& name) { return startOnDemand(name); }),
      wasEnabled_(isEnabled()), settingsChanges_(mac.onChange([this] { worker_.post([this] { stopIfDisabled(); }); })) {
}

ServiceManager::Status SimulatedServiceManager::status(const std::string& plistName) const {
    if (!daemon_ || plistName != plistName_)
        return Status::notFound;
    switch (mac_.settings().helper) {
    case Helper::enabled: return Status::enabled;
    case Helper::awaitingApproval: return Status::requiresApproval;
    case Helper::none: break;
    }
    return Status::notRegistered;
}

void SimulatedServiceManager::registerDaemon(const std::string& plistName, Completion completion) {
    if (status(plistName) == Status::notFound)
        return complete(std::move(completion), notFound(plistName));
    // Only an unregistered daemon becomes enabled. One that awaits approval stays so, and the
    // outcome is then a failure. No process is started here.
    changeHelper(mac_, Helper::none, Helper::enabled);
    complete(std::move(completion), isEnabled() ? Outcome() : Outcome::failure("The helper has not been allowed yet."));
}

void SimulatedServiceManager::unregisterDaemon(const std::string& plistName, Completion completion) {
    if (status(plistName) == Status::notFound)
        return complete(std::move(completion), notFound(plistName));
    // The setting goes first, so that a client's demand can no longer start the daemon once the
    // worker has stopped it.
    mac_.changeSettings([](SimulatedSettings& settings) { settings.helper = Helper::none; });
    worker_.post([this, completion = std::move(completion)] {
        // Keeps the `stopIfDisabled` that this same change sets off from stopping the daemon a
        // second time, if it runs later.
        wasEnabled_ = false;
        stopDaemon();
        complete(completion, {});
    });
}

void SimulatedServiceManager::openSystemSettingsLoginItems() {
    changeHelper(mac_, Helper::awaitingApproval, Helper::enabled);
}

void SimulatedServiceManager::bootOut(const std::string& label, std::function<void()> completion) {
    worker_.post([this, label, completion = std::move(completion)] {
        // The setting stays enabled, so the next demand starts the daemon again. The completion
        // runs even when the label is another one.
        if (daemon_ && daemon_->label == label)
            stopDaemon();
        mainQueue_.post(lifetime_.guarding(completion));
    });
}

std::optional<SimulatedServiceManager::Daemon> SimulatedServiceManager::readDaemon(const Path& plist) {
    const PropertyDictionary entries = readPropertyList(plist).value_or(PropertyDictionary());
    const auto* const label = findProperty<std::string>(entries, "Label");
    const auto* const program = findProperty<std::string>(entries, "BundleProgram");
    const auto* const services = findProperty<PropertyDictionary>(entries, "MachServices");
    if (!label || !program || !services)
        return std::nullopt;
    // The program's path is taken relative to the folder of the property list, not to the bundle.
    return Daemon{*label, plist.parent_path() / *program, *services, {SimulatedMac::sharedFolder(), *label}};
}

bool SimulatedServiceManager::isEnabled() const {
    return status(plistName_) == Status::enabled;
}

bool SimulatedServiceManager::startOnDemand(const std::string& serviceName) {
    const std::scoped_lock lock(launchMutex_);
    // `isEnabled()` has to come first: it is true only when there is a daemon to dereference.
    return isEnabled() && daemon_->services.contains(serviceName) && daemon_->process.start(daemon_->program);
}

void SimulatedServiceManager::stopIfDisabled() {
    const bool isEnabledNow = isEnabled();
    // Acts only on the step from enabled to not enabled, so further announcements while disabled
    // stop nothing.
    if (std::exchange(wasEnabled_, isEnabledNow) && !isEnabledNow)
        stopDaemon();
}

// Needs a `daemon_`. Taking the mutex and letting it go waits for a launch under way, after which
// the daemon holds its lock and can be found. It is not held during the stop, which may block.
void SimulatedServiceManager::stopDaemon() {
    { const std::scoped_lock waitsForLaunch(launchMutex_); }
    daemon_->process.stop();
}

void SimulatedServiceManager::complete(Completion completion, Outcome outcome) {
    mainQueue_.post(lifetime_.guarding(
        [completion = std::move(completion), outcome = std::move(outcome)] { completion(outcome); }));
}

} // namespace kelvra
