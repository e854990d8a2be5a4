#include "platform/linux/AttributeReader.h"

#include "tests/harness/Eventually.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::Optional;

TEST(AttributeReader, GivesWhatASlowDriverAnsweredAtTheNextCallWithoutWaitingForItAgain) {
    const TemporaryFolder device;
    const auto setSpeed = [&](const char* rpm) {
        std::ofstream(device / "fan1_input", std::ios::trunc) << rpm << '\n';
    };
    setSpeed("1000");
    // Opening a pipe that nobody writes waits as a slow driver does, until the test gives it a writer.
    const Path slow = device / "fan1_target";
    ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    constexpr auto patience = 100ms;
    AttributeReader reader(device.path(), patience);
    const std::vector<std::string> attributes{"fan1_input", "fan1_target"};

    EXPECT_EQ(reader.numbers(attributes), std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.numbers(attributes), std::nullopt) << "still held up";
    EXPECT_LT(std::chrono::steady_clock::now() - start, patience);

    const FileDescriptor writer(::open(slow.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(writer);
    setSpeed("2000");
    std::optional<AttributeReader::Numbers> answer;
    ASSERT_TRUE(eventually([&] {
        const auto asked = std::chrono::steady_clock::now();
        answer = reader.numbers(attributes);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, patience);
        return answer.has_value();
    }));
    // A pipe never gives a number.
    EXPECT_THAT(*answer, ElementsAre(Optional(1000.0), std::nullopt)) << "what was read before it came";
    // Which had the driver read them again.
    ASSERT_TRUE(eventually([&] { return (answer = reader.numbers(attributes)).has_value(); }));
    EXPECT_THAT(*answer, ElementsAre(Optional(2000.0), std::nullopt));
}

} // namespace
} // namespace kelvra
