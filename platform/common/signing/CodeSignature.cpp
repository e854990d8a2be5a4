/*
 * Appends a signed seal of fixed size to an executable and checks it in two stages. Signing hashes
 * the code, signs the seal's fields with that digest among them, and writes the seal right behind
 * the code. Reading verifies only the seal; a `CodeCheck` built from the result then hashes the
 * code and compares digests.
 */
#include "platform/common/signing/CodeSignature.h"

#include "platform/common/signing/HexText.h"
#include "support/FileDescriptor.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace kelvra {

namespace {

/// Starts the signed bytes, so that nothing else signed with the same key can pass for a seal.
constexpr std::array<char, 16> sealMark{"Kelvra seal v1\n"};

struct Seal {
    std::array<char, 16> mark = sealMark;
    /// Padded with zeros.
    std::array<char, 64> identifier{};
    std::uint64_t codeSize = 0;
    Digest codeDigest{};
    PublicKey key{};
    Signature signature{};

    [[nodiscard]] std::string_view bytes() const { return {reinterpret_cast<const char*>(this), sizeof *this}; }
    // Ends where the signature begins, so the mark, identifier, size, digest and key are all
    // covered by it.
    [[nodiscard]] std::string_view signedBytes() const { return bytes().substr(0, offsetof(Seal, signature)); }
};
// Padding would have no defined value, yet would be signed and written.
static_assert(std::has_unique_object_representations_v<Seal>, "The seal is stored as it lies in memory");

// A failed `fstat` counts as size 0, which `readCodeSignature` rejects as too short.
std::uint64_t sizeOf(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 ? status.st_size : 0;
}

/// Moves `offset` one slice towards `end`. False when the file could not be read.
bool hashSlice(int file, std::uint64_t& offset, std::uint64_t end, Hasher& hasher) {
    std::array<char, 65536> slice;
    // Code of 70000 bytes takes two slices, 65536 and then 4464. A count of 0 means that the file
    // ended before `end`, and fails too.
    const ssize_t count = ::pread(file, slice.data(), std::min<std::uint64_t>(slice.size(), end - offset), offset);
    if (count <= 0)
        return false;
    hasher.add({slice.data(), static_cast<std::size_t>(count)});
    offset += count;
    return true;
}

} // namespace

void signExecutable(const Path& file, std::string_view identifier, const SigningKey& key) {
    Seal seal{.key = key.publicKey()};
    if (identifier.empty() || identifier.size() > seal.identifier.size())
        throw std::runtime_error(fmt::format("An identifier has 1 to {} characters", seal.identifier.size()));
    // An identifier of 64 characters fills the array and leaves no terminating zero, so reading it
    // back needs `strnlen`.
    identifier.copy(seal.identifier.data(), identifier.size());

    const FileDescriptor opened(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (!opened)
        throwFileError("Could not open", file);
    const auto earlier = readCodeSignature(opened.get());
    // Taking the size from an earlier seal keeps that seal out of the digest and lets the new one
    // overwrite it.
    seal.codeSize = earlier ? earlier->codeSize : sizeOf(opened.get());

    Hasher hasher;
    for (std::uint64_t offset = 0; offset < seal.codeSize;) {
        if (!hashSlice(opened.get(), offset, seal.codeSize, hasher))
            throwFileError("Could not read", file);
    }
    seal.codeDigest = hasher.finish();
    seal.signature = key.sign(seal.signedBytes());
    if (::lseek(opened.get(), seal.codeSize, SEEK_SET) < 0 || !writeAll(opened.get(), seal.bytes()))
        throwFileError("Could not write", file);
}

std::optional<CodeSignature> readCodeSignature(int file) {
    Seal seal;
    const std::uint64_t size = sizeOf(file);
    // The file must be longer than a seal, so the code has at least one byte and the first slice
    // of a check has something to read.
    if (size <= sizeof seal || ::pread(file, &seal, sizeof seal, size - sizeof seal) != sizeof seal)
        return std::nullopt;
    if (seal.mark != sealMark || seal.codeSize != size - sizeof seal ||
        !isValidSignature(seal.signature, seal.signedBytes(), seal.key))
        return std::nullopt;
    return CodeSignature{
        .identifier = {seal.identifier.data(), ::strnlen(seal.identifier.data(), seal.identifier.size())},
        .teamIdentifier = hexText(seal.key),
        .codeSize = seal.codeSize,
        .codeDigest = seal.codeDigest};
}

CodeCheck::Verdict CodeCheck::advance() {
    if (!hashSlice(file_, offset_, signature_.codeSize, hasher_))
        return Verdict::altered;
    if (offset_ < signature_.codeSize)
        return Verdict::undecided;
    return hasher_.finish() == signature_.codeDigest ? Verdict::intact : Verdict::altered;
}

} // namespace kelvra
