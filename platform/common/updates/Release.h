#pragma once

#include "platform/Bundle.h"
#include "platform/common/signing/Hasher.h"
#include "platform/common/signing/SigningKey.h"

namespace kelvra {

/// What an update feed offers. Its signature covers everything but the address, so it may be served from anywhere.
struct Release {
    static constexpr std::int64_t largestPackageBytes = 512 << 20;

    /// As the user sees it: "1.2.0".
    std::string version;
    /// Decides which of two releases is newer.
    std::int64_t build = 0;
    /// Of the package, absolute or relative to the feed's.
    std::string url;
    std::int64_t size = 0;
    Digest digest{};

    /// The release that a package of the bundle makes.
    [[nodiscard]] static Release describing(const Bundle& bundle, std::string_view package);

    /// Throws `DecodingError`, with a text for the user, unless the feed is well formed and signed with the key.
    [[nodiscard]] static Release fromFeed(std::string_view feed, const PublicKey& key);
    [[nodiscard]] std::string feed(const SigningKey& key) const;

    [[nodiscard]] bool matches(std::string_view package) const;
};

/// The bundle's build number; 0 when it has none.
[[nodiscard]] std::int64_t buildNumber(const Bundle& bundle);

} // namespace kelvra
