#pragma once

#include "platform/common/signing/Hasher.h"
#include "platform/common/signing/SigningKey.h"

namespace kelvra {

/// What a signer vouches for in the seal at the end of an executable, where the loader does not look.
struct CodeSignature {
    std::string identifier;
    /// The signer's public key, as text.
    std::string teamIdentifier;
    /// Of all that precedes the seal.
    std::uint64_t codeSize = 0;
    Digest codeDigest{};
};

/// Seals the file, in place of any earlier seal. Throws `std::runtime_error`.
void signExecutable(const Path& file, std::string_view identifier, const SigningKey& key);

/// Empty unless the file ends in a genuine seal for code of its size. This is quick, since it leaves the code itself
/// to a `CodeCheck`.
[[nodiscard]] std::optional<CodeSignature> readCodeSignature(int file);

/// Finds out whether a file's code is what was signed, a slice at a time and in constant memory.
class CodeCheck final {
public:
    enum class Verdict { undecided, intact, altered };

    /// The file stays open for as long as the check lives.
    CodeCheck(int file, CodeSignature signature) : file_(file), signature_(std::move(signature)) {}

    /// Reads the next slice. Not to be called again once it has decided.
    [[nodiscard]] Verdict advance();

private:
    int file_;
    CodeSignature signature_;
    Hasher hasher_;
    std::uint64_t offset_ = 0;
};

} // namespace kelvra
