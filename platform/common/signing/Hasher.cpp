/*
 * Runs an unkeyed BLAKE2b hash over pieces of content: the constructor starts the library and the
 * state, add feeds it, finish closes it.
 */
#include "platform/common/signing/Hasher.h"

#include "platform/common/signing/Sodium.h"

namespace kelvra {

struct Hasher::State {
    crypto_generichash_blake2b_state blake2b;
};

Hasher::Hasher() : state_(std::make_unique<State>()) {
    prepareSodium();
    // The digest length is fixed here and must equal the one passed in finish.
    crypto_generichash_blake2b_init(&state_->blake2b, nullptr, 0, sizeof(Digest));
}

Hasher::~Hasher() = default;

void Hasher::add(std::string_view bytes) {
    crypto_generichash_blake2b_update(&state_->blake2b, bytesOf(bytes), bytes.size());
}

Digest Hasher::finish() {
    Digest digest;
    crypto_generichash_blake2b_final(&state_->blake2b, digest.data(), digest.size());
    return digest;
}

} // namespace kelvra
