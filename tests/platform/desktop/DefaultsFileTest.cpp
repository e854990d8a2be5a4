/*
 * These tests drive a settings store that keeps its values in one JSON file, using a clock that
 * moves only when told. A change is readable at once and reaches the disk later: after a delay, on
 * synchronize(), or when the store is destroyed. The rest is about not losing data. Unknown values
 * survive a rewrite, a damaged file is moved aside before a new one is written, and a file that
 * can't be moved or read is left alone while the store goes on working in memory.
 */
#include "platform/desktop/DefaultsFile.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/NamedPipe.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct DefaultsFileTest : testing::Test {
    DefaultsFile open() { return {file, clock, *mainQueue, Logger(log, "test", "defaults")}; }

    TemporaryFolder folder;
    Path file = folder / "Kelvra/defaults.json";
    // The name contains a time, so it matches only while the clock has not been advanced from its
    // start.
    Path setAside = folder / "Kelvra/defaults-unreadable-20261221-120000.json";
    ManualClock clock;
    // Made by the clock, so delayed saves run from advance() and no test has to sleep.
    std::unique_ptr<WorkerQueue> mainQueue = clock.makeQueue("main");
    RecordingLog log{clock};
};

TEST_F(DefaultsFileTest, EveryTypeOutlastsTheProcessAsItself) {
    // Pairs that plain JSON could confuse: the text "5" and the number 5.0, an empty list, and
    // data whose content looks like JSON itself.
    const std::map<std::string, DefaultsValue> values{
        {"a", "5"},
        {"b", 5.0},
        {"c", true},
        {"d", std::vector<std::string>{"x", "y"}},
        {"e", std::vector<std::string>{}},
        {"f", DefaultsData{"{\"mode\":1}"}},
        {"g", dateFromReferenceSeconds(12.5)},
    };
    {
        // Nothing here calls synchronize() or advances the clock, so the end of this block is what
        // saves the values.
        DefaultsFile defaults = open();
        for (const auto& [key, value] : values)
            defaults.set(key, value);
    }
    // Data and dates have no JSON type of their own, so each is wrapped in an object whose single
    // key names the type.
    EXPECT_EQ(readFile(file), R"({"a":"5","b":5.0,"c":true,"d":["x","y"],"e":[],"f":{"data":"{\"mode\":1}"},)"
                              "\"g\":{\"date\":12.5}}\n");
    const DefaultsFile defaults = open();
    for (const auto& [key, value] : values)
        EXPECT_EQ(defaults.value(key), value) << key;
}

TEST_F(DefaultsFileTest, ADragIsVisibleAtOnceAndWrittenTwiceASecond) {
    DefaultsFile defaults = open();
    std::set<std::optional<std::string>> versions;
    // 128 steps of 1/128 second make one second. The first write comes after 64 steps and holds
    // 63, the second after 128 and holds 127.
    for (double step = 0; step < 128; ++step) {
        defaults.set("speed", step);
        EXPECT_EQ(defaults.get<double>("speed"), step);
        clock.advance(Seconds(1.0 / 128));
        versions.insert(readFile(file));
    }
    // The set sorts as text, not by time: no file comes first, then 127 before 63 because "1"
    // sorts before "6".
    EXPECT_THAT(versions, ElementsAre(std::nullopt, "{\"speed\":127.0}\n", "{\"speed\":63.0}\n"));
}

TEST_F(DefaultsFileTest, KeepsWhatItDoesNotUnderstand) {
    folder.write(file, R"({"future":{"a":[1,null]},"mixed":["x",1],"whole":5,"gone":true})");
    DefaultsFile defaults = open();
    EXPECT_EQ(defaults.value("future"), std::nullopt);
    EXPECT_EQ(defaults.value("mixed"), std::nullopt);
    // A whole number is readable as a double, yet it is written back below as 5 and not as 5.0,
    // since nobody set it.
    EXPECT_EQ(defaults.get<double>("whole"), 5);
    // The removal gives the store a change to save, so the untouched values have to pass through a
    // real rewrite.
    defaults.remove("gone");
    defaults.synchronize();
    EXPECT_EQ(readFile(file), "{\"future\":{\"a\":[1,null]},\"mixed\":[\"x\",1],\"whole\":5}\n");
}

TEST_F(DefaultsFileTest, SetsADamagedFileAside) {
    // The last text is valid JSON, but its top level is a list and not an object, which counts as
    // damage too.
    for (const std::string damaged : {"", "{\"unit\":", "[1]"}) {
        folder.write(file, damaged);
        DefaultsFile defaults = open();
        EXPECT_EQ(defaults.unsavableFile(), std::nullopt);
        defaults.set("unit", "celsius");
        defaults.synchronize();
        EXPECT_EQ(readFile(setAside), damaged);
        EXPECT_EQ(readFile(file), "{\"unit\":\"celsius\"}\n");
        EXPECT_THAT(log.takeMessages(), ElementsAre(HasSubstr(setAside.filename())));
        // The clock stands still, so the next pass needs this same name, and a taken name would
        // keep its file from being set aside.
        std::filesystem::remove(setAside);
    }
}

TEST_F(DefaultsFileTest, NeverOverwritesAFileThatCannotBeSetAside) {
    folder.write(file, "damaged");
    // Occupies the only name the damaged file could move to, so the store must give up saving
    // rather than lose either file.
    folder.write(setAside, "earlier");
    DefaultsFile defaults = open();
    EXPECT_EQ(defaults.unsavableFile(), file.string());
    defaults.set("unit", "celsius");
    defaults.synchronize();
    EXPECT_EQ(readFile(file), "damaged");
    EXPECT_EQ(readFile(setAside), "earlier");
}

TEST_F(DefaultsFileTest, NeverOverwritesAFileThatCannotBeReadOrIsNoFile) {
    std::filesystem::create_directories(file.parent_path());
    const struct {
        const char* what;
        // Returns whatever must stay alive during the pass: the pipe's object, or null for the
        // link, which needs no owner.
        std::function<std::shared_ptr<void>()> makeInPlace;
        bool (*isStillThere)(const Path&);
    } cases[] = {
        // Permissions would not stop root.
        {"a link to an unmounted folder",
         [&] {
             // The target doesn't exist, so reading fails much as for a missing file, but a save
             // must not put a new file in place of the link.
             std::filesystem::create_symlink(folder / "unmounted/defaults.json", file);
             return std::shared_ptr<void>();
         },
         [](const Path& path) { return std::filesystem::is_symlink(path); }},
        {"a named pipe", [&] { return std::make_shared<NamedPipe>(file); },
         [](const Path& path) { return std::filesystem::is_fifo(path); }},
    };
    for (const auto& [what, makeInPlace, isStillThere] : cases) {
        const auto inPlace = makeInPlace();
        DefaultsFile defaults = open();
        EXPECT_EQ(defaults.unsavableFile(), file.string()) << what;
        defaults.set("unit", "celsius");
        defaults.synchronize();
        // The value is still kept in memory for as long as the store lives.
        EXPECT_EQ(defaults.get<std::string>("unit"), "celsius") << what;
        EXPECT_TRUE(isStillThere(file)) << what;
        EXPECT_THAT(log.takeMessages(), ElementsAre(HasSubstr("will not be saved"))) << what;
        std::filesystem::remove(file);
    }
}

TEST_F(DefaultsFileTest, RemovesTheDraftOfASaveThatWasKilled) {
    const Path draft = folder.write("Kelvra/.kelvra-0123abcd.tmp", "{\"unit\":");
    // Dated two minutes before the clock's present, the draft is removed by opening the store
    // alone, without any save.
    setModificationDate(draft, clock.now() - 2min);
    const DefaultsFile defaults = open();
    EXPECT_FALSE(std::filesystem::exists(draft));
}

TEST_F(DefaultsFileTest, TriesAFailedWriteAgainAtQuit) {
    DefaultsFile defaults = open();
    // A plain file with the folder's name, so the folder for the settings can't be created.
    const Path obstacle = folder.write("Kelvra", "");
    defaults.set("unit", "celsius");
    clock.advance(1s);
    EXPECT_THAT(log.takeMessages(), ElementsAre(HasSubstr("Could not save")));
    std::filesystem::remove(obstacle);
    // No value is set again, so this passes only if the failed write left the change marked as
    // unsaved.
    defaults.synchronize();
    EXPECT_EQ(readFile(file), "{\"unit\":\"celsius\"}\n");
}

} // namespace
} // namespace kelvra
