/*
 * Makes, stores and uses Ed25519 keys, and hashes content piece by piece with BLAKE2b, all through
 * libsodium. A key comes from generate or load, which start the library first, so publicKey and
 * sign can rely on it. Checking a signature and creating a Hasher need no key object and start the
 * library themselves. A key file holds the text that hexText makes and parseHex reads back.
 */
#include "platform/common/signing/Ed25519.h"

#include "support/FileDescriptor.h"
#include "support/Text.h"

#include <fmt/core.h>
#include <sodium.h>

#include <fcntl.h>

#include <stdexcept>

namespace kelvra {

namespace {

// Can be called any number of times: sodium_init returns 1 when the library is already running,
// and only a negative result is a failure.
void prepareSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("The cryptography library could not be started");
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

SigningKey SigningKey::generate() {
    prepareSodium();
    SigningKey key;
    PublicKey unused;
    // The public half can be dropped because libsodium's 64-byte secret key ends with a copy of
    // it, which publicKey reads back.
    crypto_sign_ed25519_keypair(unused.data(), key.secret_.data());
    return key;
}

SigningKey SigningKey::load(const Path& file) {
    prepareSodium();
    const auto text = readFile(file);
    if (!text)
        throwFileError("Could not read", file);
    SigningKey key;
    // Trimming drops the newline that save appends. What is left must be 128 digits for the 64
    // bytes.
    if (!parseHex(trimmed(*text), key.secret_))
        throw std::runtime_error(fmt::format("{} holds no signing key", file.string()));
    return key;
}

void SigningKey::save(const Path& file) const {
    // O_EXCL makes an existing file an error, and passing the mode at creation leaves no moment at
    // which other users could open the file.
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
    crypto_sign_ed25519_detached(signature.data(), nullptr, bytesOf(message), message.size(), secret_.data());
    return signature;
}

bool isValidSignature(const Signature& signature, std::string_view message, const PublicKey& key) {
    prepareSodium();
    return crypto_sign_ed25519_verify_detached(signature.data(), bytesOf(message), message.size(), key.data()) == 0;
}

struct Hasher::State {
    crypto_generichash_blake2b_state blake2b;
};

Hasher::Hasher() : state_(std::make_unique<State>()) {
    prepareSodium();
    // Without a key, as the null pointer and 0 say. The length given here, 32 bytes, must be the
    // one that finish asks for.
    crypto_generichash_blake2b_init(&state_->blake2b, nullptr, 0, sizeof(Digest));
}

// Defined here because the unique_ptr can delete State only where the type is complete.
Hasher::~Hasher() = default;

void Hasher::add(std::string_view bytes) {
    crypto_generichash_blake2b_update(&state_->blake2b, bytesOf(bytes), bytes.size());
}

Digest Hasher::finish() {
    Digest digest;
    crypto_generichash_blake2b_final(&state_->blake2b, digest.data(), digest.size());
    return digest;
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    std::string text(2 * bytes.size(), '0');
    // The function also writes a terminating zero, hence the + 1: 3 bytes fill 6 digits and need
    // room for 7. The zero lands on the string's own terminator.
    sodium_bin2hex(text.data(), text.size() + 1, bytes.data(), bytes.size());
    return text;
}

// Without the length check a shorter text would pass and leave the last bytes as they were. After
// a failure the bytes may be partly overwritten.
bool parseHex(std::string_view text, std::span<std::uint8_t> bytes) {
    return text.size() == 2 * bytes.size() &&
           sodium_hex2bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, nullptr, nullptr) == 0;
}

} // namespace kelvra
