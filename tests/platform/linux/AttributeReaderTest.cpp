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

constexpr auto patience = 100ms;

/// A fan whose target is read by a slow driver: opening a pipe that nobody writes waits as that driver does, until the
/// test lets it answer. A pipe never gives a number.
struct SlowDevice {
    SlowDevice() {
        setSpeed("1000");
        EXPECT_EQ(::mkfifo(slow.c_str(), 0600), 0);
    }

    void setSpeed(const char* rpm) const { std::ofstream(folder / "fan1_input", std::ios::trunc) << rpm << '\n'; }

    /// Once the reader's thread waits in the driver.
    void answer() {
        EXPECT_TRUE(eventually(
            [&] { return bool(writer = FileDescriptor(::open(slow.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))); }));
    }

    const TemporaryFolder folder;
    const Path slow = folder / "fan1_target";
    FileDescriptor writer;
    AttributeReader reader{folder.path(), patience};
    const std::vector<std::string> attributes{"fan1_input", "fan1_target"};
};

[[nodiscard]] Seconds timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

TEST(AttributeReader, GivesWhatASlowDriverAnsweredAtTheNextCallWithoutWaitingForItAgain) {
    std::optional<AttributeReader::Numbers> late;
    // The driver's answer may not be in yet when the next call comes, which then waits no more than the first did.
    for (int attempt = 0; attempt < 5 && !late; ++attempt) {
        SlowDevice device;
        EXPECT_EQ(device.reader.numbers(device.attributes), std::nullopt);
        device.answer();
        device.setSpeed("2000");
        EXPECT_LT(timeOf([&] { late = device.reader.numbers(device.attributes); }), patience);
        if (late) {
            EXPECT_THAT(*late, ElementsAre(Optional(1000.0), std::nullopt)) << "what was read before it came";
            // Which had the driver read them again.
            std::optional<AttributeReader::Numbers> next;
            ASSERT_TRUE(eventually([&] { return (next = device.reader.numbers(device.attributes)).has_value(); }));
            EXPECT_THAT(*next, ElementsAre(Optional(2000.0), std::nullopt));
        }
    }
    EXPECT_TRUE(late);
}

TEST(AttributeReader, NeverGivesAnAnswerOlderThanTheCallBeforeNorOneFromBeforeAWrite) {
    const struct {
        const char* name;
        void (*between)(AttributeReader&, const std::vector<std::string>&);
    } cases[] = {
        {"a call that found the driver still held up",
         [](AttributeReader& reader, const std::vector<std::string>& attributes) {
             EXPECT_LT(timeOf([&] { EXPECT_EQ(reader.numbers(attributes), std::nullopt); }), patience);
         }},
        {"a write", [](AttributeReader& reader, const std::vector<std::string>&) { reader.forget(); }},
    };
    for (const auto& [name, between] : cases) {
        SCOPED_TRACE(name);
        SlowDevice device;
        EXPECT_EQ(device.reader.numbers(device.attributes), std::nullopt);
        between(device.reader, device.attributes);
        device.answer();
        device.setSpeed("2000");
        std::optional<AttributeReader::Numbers> answer;
        ASSERT_TRUE(eventually([&] { return (answer = device.reader.numbers(device.attributes)).has_value(); }));
        EXPECT_THAT(*answer, ElementsAre(Optional(2000.0), std::nullopt));
    }
}

TEST(AttributeReader, ReadsTextsAsTheDriverGivesThem) {
    const TemporaryFolder device;
    device.write("status", "Not charging\n");
    device.write("capacity", "98\n");
    AttributeReader reader(device.path(), patience);
    EXPECT_THAT(
        reader.texts({"status", "capacity", "missing"}),
        Optional(ElementsAre(Optional(std::string("Not charging")), Optional(std::string("98")), std::nullopt)));
}

} // namespace
} // namespace kelvra
