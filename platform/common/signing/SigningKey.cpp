/*
 * Makes, loads, saves and applies Ed25519 keys, and checks signatures against a public key. Both
 * ways to get a key start libsodium, so the methods of a key don't; isValidSignature has no key
 * object to rely on and starts it itself.
 */
#include "platform/common/signing/SigningKey.h"

#include "platform/common/signing/HexText.h"
#include "platform/common/signing/Sodium.h"
#include "support/FileDescriptor.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <fcntl.h>

#include <stdexcept>

namespace kelvra {

SigningKey SigningKey::generate() {
    prepareSodium();
    SigningKey key;
    PublicKey unused;
    // The secret array ends with the public key, so the separate copy isn't needed.
    crypto_sign_ed25519_keypair(unused.data(), key.secret_.data());
    return key;
}

SigningKey SigningKey::load(const Path& file) {
    prepareSodium();
    const auto text = readFile(file);
    if (!text)
        throwFileError("Could not read", file);
    SigningKey key;
    // Surrounding whitespace, such as the newline from save, is allowed, but a missing or extra
    // digit is not.
    if (!parseHex(trimmed(*text), key.secret_))
        throw std::runtime_error(fmt::format("{} holds no signing key", file.string()));
    return key;
}

void SigningKey::save(const Path& file) const {
    // Fails if the file exists, so a key cannot be overwritten by accident.
    const FileDescriptor created(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!created || !writeAll(created.get(), hexText(secret_) + '\n'))
        throwFileError("Could not write", file);
}

PublicKey SigningKey::publicKey() const {
    PublicKey key;
    crypto_sign_ed25519_sk_to_pk(key.data(), secret_.data());
    return key;
}

Signature SigningKey::sign(std::string_view message) const {
    Signature signature;
    // The null pointer declines the signature's length, which is fixed at 64 bytes.
    crypto_sign_ed25519_detached(signature.data(), nullptr, bytesOf(message), message.size(), secret_.data());
    return signature;
}

bool isValidSignature(const Signature& signature, std::string_view message, const PublicKey& key) {
    prepareSodium();
    return crypto_sign_ed25519_verify_detached(signature.data(), bytesOf(message), message.size(), key.data()) == 0;
}

} // namespace kelvra
