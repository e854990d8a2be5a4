#include "KelvraCore/insights/ActivityOwner.h"

#include "KelvraCore/insights/AppActivity.h"
#include "support/Text.h"
#include "support/locale/Numerals.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvra {

namespace {

using Components = std::vector<std::string_view>;

constexpr std::string_view servicePrefix = "known:";

struct Service {
    std::string_view name;
    std::string_view bundlePath;
};

constexpr Service shortcuts{"Shortcuts", "/System/Applications/Shortcuts.app"};
constexpr Service spotlight{"Spotlight", "/System/Library/CoreServices/Spotlight.app"};
constexpr Service photos{"Photos", "/System/Applications/Photos.app"};
constexpr Service storageCleanup{"Storage Cleanup", "/System/Applications/System Settings.app"};
constexpr Service iCloudSync{"iCloud Sync", "/System/Applications/System Settings.app"};

struct KnownExecutable {
    std::string_view name;
    Service service;
};

constexpr auto knownExecutables = std::to_array<KnownExecutable>({
    {"BackgroundShortcutRunner", shortcuts},
    {"siriactionsd", shortcuts},
    {"WorkflowKitBackgroundRunner", shortcuts},
    {"mds", spotlight},
    {"mds_stores", spotlight},
    {"mdworker", spotlight},
    {"mdworker_shared", spotlight},
    {"corespotlightd", spotlight},
    {"Spotlight", spotlight},
    {"photoanalysisd", photos},
    {"photolibraryd", photos},
    {"mediaanalysisd", photos},
    {"deleted", storageCleanup},
    {"deleted_helper", storageCleanup},
    {"bird", iCloudSync},
    {"cloudd", iCloudSync},
    {"fileproviderd", iCloudSync},
});

bool isInSystemFolder(std::string_view path) {
    return path.starts_with("/System/") || path.starts_with("/sbin/") || path.starts_with("/bin/") ||
           (path.starts_with("/usr/") && !path.starts_with("/usr/local/"));
}

/// The outermost bundle, so that an app answers for its helpers and extensions.
std::optional<ActivityOwner> bundleOwner(const Components& components) {
    const auto bundle = std::ranges::find_if(
        components, [](std::string_view name) { return name.ends_with(".app") || name.ends_with(".appex"); });
    if (bundle == components.end())
        return std::nullopt;
    Components words = split(*bundle, '.');
    std::erase(words, "");
    words.pop_back();
    const std::string path = fmt::to_string(fmt::join(components.begin(), bundle + 1, "/"));
    return ActivityOwner{.id = path, .name = fmt::to_string(fmt::join(words, ".")), .bundlePath = path};
}

std::optional<ActivityOwner> serviceOwner(std::string_view executableName) {
    const auto known = std::ranges::find(knownExecutables, executableName, &KnownExecutable::name);
    if (known == knownExecutables.end())
        return std::nullopt;
    const auto [name, bundlePath] = known->service;
    return ActivityOwner{.id = std::string(servicePrefix).append(name),
                         .name = std::string(name),
                         .bundlePath = std::string(bundlePath)};
}

bool isVersion(std::string_view name) {
    return !name.empty() && std::ranges::all_of(split(name, '.'), hasOnlyNumerals);
}

/// Some tools name their executable after its version, as in "abc/versions/2.1.0".
std::string_view toolName(const Components& components) {
    if (!isVersion(components.back()))
        return components.back();
    const auto named = std::find_if(components.rbegin(), components.rend(), [](std::string_view name) {
        return !name.empty() && !isVersion(name) && name != "versions";
    });
    return named == components.rend() ? components.back() : *named;
}

} // namespace

ActivityOwner ActivityOwner::ofExecutable(std::string_view path) {
    // A process whose executable is no file goes by the system's name for it, which lies in no folder or bundle.
    if (!path.starts_with('/'))
        return {.id = fmt::format("tool:{}", path), .name = std::string(path)};
    const Components components = split(path, '/');
    if (auto owner = bundleOwner(components))
        return *owner;
    if (auto owner = serviceOwner(components.back()))
        return *owner;
    const std::string name(toolName(components));
    return {.id = isInSystemFolder(path) ? std::string(path) : "tool:" + name, .name = name};
}

bool isSystemComponentID(std::string_view id) {
    return id == AppActivity::systemID || id.starts_with(servicePrefix) || isInSystemFolder(id);
}

} // namespace kelvra
