#pragma once

#include "support/Date.h"

namespace kelvra {

/// What the app and its helper agree on. Installed helpers know these names, so they outlast the product's own.
struct HelperConstants {
    /// The signing identifier that the helper demands of its clients.
    static constexpr const char* appBundleIdentifier = "brisko-app";
    static constexpr const char* helperLabel = "brisko-app.helper";
    static constexpr const char* machServiceName = helperLabel;
    static constexpr const char* daemonPlistName = "brisko-app.helper.plist";
    /// A helper that answers anything else is outdated.
    static constexpr const char* protocolVersion = "3";
    /// The silence after which the helper hands the fans back.
    static constexpr Seconds watchdogTimeout = 20s;
    static constexpr const char* errorDomain = helperLabel;
};

} // namespace kelvra
