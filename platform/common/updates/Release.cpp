/*
 * Describes an update package, publishes the description as a signed property list, and reads such
 * a list back. describing and feed serve the side that makes an update; fromFeed and then matches
 * serve the side that receives it. Both sides build the signed text with signedStatement, so
 * changing its fields or their order makes feeds signed before the change fail the check.
 */
#include "platform/common/updates/Release.h"

#include "platform/common/PropertyList.h"
#include "platform/common/signing/HexText.h"
#include "support/DecodingError.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

constexpr const char* damagedFeed = "The update information is damaged.";

Digest digestOf(std::string_view bytes) {
    Hasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

/// The first line keeps any other signature by the same key from passing for an update's. The version, which is the
/// only free text, comes last so that it cannot imitate another field.
std::string signedStatement(const Release& release) {
    // Build 7 of 1000 bytes gives the lines "Kelvra update", "7", "1000", the digest's 64 digits
    // and the version. The digest is written anew from its bytes, so the case of the digits in a
    // feed doesn't matter.
    return fmt::format("Kelvra update\n{}\n{}\n{}\n{}", release.build, release.size, hexText(release.digest),
                       release.version);
}

template <class T>
const T& entry(const PropertyDictionary& feed, std::string_view key) {
    if (const T* const value = findProperty<T>(feed, key))
        return *value;
    throw DecodingError(damagedFeed);
}

PropertyDictionary parseFeed(std::string_view feed) {
    try {
        return parsePropertyList(feed);
    } catch (const DecodingError&) {
        // Replaces the parser's own message, since the text of this error is meant for the user.
        throw DecodingError(damagedFeed);
    }
}

std::string xmlText(std::string_view text) {
    // The ampersand goes first; otherwise the "&lt;" made from "<" would turn into "&amp;lt;".
    return replacingAll(replacingAll(text, "&", "&amp;"), "<", "&lt;");
}

} // namespace

// The address is a bare file name such as "Kelvra-7.update", so it is relative to the feed's.
Release Release::describing(const Bundle& bundle, std::string_view package) {
    const std::int64_t build = buildNumber(bundle);
    return {.version = bundle.version(),
            .build = build,
            .url = fmt::format("Kelvra-{}.update", build),
            .size = std::ssize(package),
            .digest = digestOf(package)};
}

Release Release::fromFeed(std::string_view feed, const PublicKey& key) {
    const PropertyDictionary entries = parseFeed(feed);
    Release release{.version = entry<std::string>(entries, "Version"),
                    .build = entry<std::int64_t>(entries, "Build"),
                    .url = entry<std::string>(entries, "URL"),
                    .size = entry<std::int64_t>(entries, "Size")};
    Signature signature{};
    // The size must lie between 0 and 536,870,912 bytes. The digest is decoded straight into the
    // release, because the statement checked below is built from it.
    if (!parseHex(entry<std::string>(entries, "Digest"), release.digest) ||
        !parseHex(entry<std::string>(entries, "Signature"), signature) || release.size < 0 ||
        release.size > largestPackageBytes)
        throw DecodingError(damagedFeed);
    // Nothing read from the feed leaves this function before this check has passed. The address
    // isn't part of the statement, so a changed one goes unnoticed here.
    if (!isValidSignature(signature, signedStatement(release), key))
        throw DecodingError("The update doesn't carry Kelvra's signature.");
    return release;
}

std::string Release::feed(const SigningKey& key) const {
    // Only the version and the address are escaped: the other values are numbers or hexadecimal
    // digits, which XML leaves alone.
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>Version</key><string>{}</string>
    <key>Build</key><integer>{}</integer>
    <key>URL</key><string>{}</string>
    <key>Size</key><integer>{}</integer>
    <key>Digest</key><string>{}</string>
    <key>Signature</key><string>{}</string>
</dict>
</plist>
)",
                       xmlText(version), build, xmlText(url), size, hexText(digest),
                       hexText(key.sign(signedStatement(*this))));
}

bool Release::matches(std::string_view package) const {
    // Comparing the size first spares hashing a package of the wrong length.
    return std::ssize(package) == size && digestOf(package) == digest;
}

std::int64_t buildNumber(const Bundle& bundle) {
    // A missing or unreadable number counts as 0, which makes any bundle with a positive number
    // newer.
    return parseNumber<std::int64_t>(bundle.build()).value_or(0);
}

} // namespace kelvra
