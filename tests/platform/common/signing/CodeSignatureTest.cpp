/*
 * These tests write keys and sealed programs into a temporary folder, then check what can be read
 * back. A signer's identity is the hex text of its public key, and it is reported only while the
 * sealed file is unchanged. The last test matches plain identity pairs against requirement texts
 * and touches no file.
 */
#include "platform/common/signing/CodeRequirement.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/common/signing/HexText.h"
#include "tests/harness/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(SigningKey, IsKeptPrivateAndNeverReplaced) {
    const TemporaryFolder folder;
    const SigningKey key = SigningKey::generate();
    key.save(folder / "key");
    // The second key must fail to save rather than replace the first, which the load below then
    // proves is still in place.
    EXPECT_THROW(SigningKey::generate().save(folder / "key"), std::system_error);

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(folder / "key").permissions(), perms::owner_read | perms::owner_write);
    EXPECT_TRUE(isValidSignature(SigningKey::load(folder / "key").sign("message"), "message", key.publicKey()));
    EXPECT_THROW(std::ignore = SigningKey::load(folder.write("short", "abcd")), std::runtime_error);
}

TEST(CodeSignature, NamesTheLastSignerUntilAnyByteChanges) {
    const TemporaryFolder folder;
    const std::string code(150'000, 'c');
    const Path program = folder.write("program", code);
    EXPECT_EQ(ExecutableIdentity(program).teamIdentifier(), std::nullopt);

    signExecutable(program, "first", SigningKey::generate());
    const auto sealedSize = std::filesystem::file_size(program);
    const SigningKey key = SigningKey::generate();
    signExecutable(program, "second", key);
    // An equal size shows that the second seal took the place of the first instead of being added
    // after it.
    EXPECT_EQ(std::filesystem::file_size(program), sealedSize);
    EXPECT_EQ(ExecutableIdentity(program).teamIdentifier(), hexText(key.publicKey()));

    const std::string sealed = readFile(program).value();
    // Bytes added in front, bytes added behind, a lost first byte, and a seal with no code before
    // it.
    std::vector<std::string> forgeries{"x" + sealed, sealed + "x", sealed.substr(1), sealed.substr(code.size())};
    // Flips one bit at 0, 50,000 and 100,000 in the code, then from 150,000 on in every seventh
    // byte of the seal.
    for (std::size_t index = 0; index < sealed.size(); index += index < code.size() ? 50'000 : 7)
        forgeries.emplace_back(sealed)[index] ^= 1;
    for (std::size_t index = 0; index < forgeries.size(); ++index)
        EXPECT_EQ(ExecutableIdentity(folder.write("forged", forgeries[index])).teamIdentifier(), std::nullopt) << index;
}

TEST(CodeRequirement, NeedsBothIdentifierAndTeam) {
    const char* const text = R"(identifier "app" and anchor apple generic and certificate leaf[subject.OU] = "team")";
    EXPECT_TRUE(satisfiesRequirement({"app", "team"}, text));
    // Identifiers must match whole: "app" is only a prefix of "app.helper", just as "tea" is only
    // a prefix of "team" below.
    EXPECT_FALSE(satisfiesRequirement({"app.helper", "team"}, text));
    EXPECT_FALSE(satisfiesRequirement({"app", "tea"}, text));
    // A text without both parts is refused, even where the identifier it names does match.
    for (const char* other : {"never", "", R"(identifier "app")"})
        EXPECT_FALSE(satisfiesRequirement({"app", "team"}, other)) << other;
}

} // namespace
} // namespace kelvra
