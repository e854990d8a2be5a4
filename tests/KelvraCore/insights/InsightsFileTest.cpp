/*
 * Checks how insights travel between memory and their JSON file, and that saving never costs the
 * user a file that could not be read. Loading yields either the stored data or empty insights;
 * content that cannot be decoded is moved to a dated name next to the original. If that move fails
 * or the file could not be read at all, the next save has to move it away first or throw. The same
 * file object must therefore do the load and the later save, since it carries that knowledge
 * between them. A manual clock fixes the dated names.
 */
#include "KelvraCore/insights/InsightsFile.h"

#include "support/Text.h"
#include "tests/harness/Environment.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/NamedPipe.h"
#include "tests/harness/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

namespace fs = std::filesystem;

// Differs on purpose from what a save writes: the keys are in another order, "note" is unknown,
// and both the version and the entry's controller are missing. A null bundlePath stands for none.
constexpr const char* handWritten = R"({
  "cooling": {"entries": [{"rpmMinutes": 2, "day": 0, "band": 3, "minutes": 5, "riseTotal": 100, "rpmTotal": 4000.5}],
              "loadKind": "cpuShare"},
  "note": [1],
  "moments": [{"start": 10, "end": 70.5, "peakCelsius": 97, "peakSensor": "GPU 1", "peakCategory": "gpu",
               "throttledSeconds": 4, "culprits": [{"id": "/A.app", "name": "A", "bundlePath": "/A.app", "share": 20},
                                                   {"id": "tool:b", "name": "b", "bundlePath": null, "share": 2}]}]})";

// Replaces every occurrence, so a text has to be chosen with its quotes where it could match
// elsewhere, as "share" does.
std::string handWrittenWith(std::string_view text, std::string_view replacement) {
    return replacingAll(handWritten, text, replacement);
}

class Insights : public testing::Test {
protected:
    TemporaryFolder folder;
    ManualClock clock;
    // Built from the folder and the clock, which must be declared above it because members are
    // initialised in the order of declaration.
    InsightsFile file{folder / "Kelvra/insights.json", clock};
    const Path aside = folder / "Kelvra/insights-unreadable-20261221-120000.json";
};

TEST_F(Insights, KeepMomentsForThirtyDaysBeforeTheOneAdded) {
    const HotMoment tooOld{.end = clock.now() - 30 * 24h - 1s};
    const HotMoment oldest{.end = clock.now() - 30 * 24h};
    const HotMoment newest{.end = clock.now()};
    InsightsData insights;
    // The limit counts from the end of the moment being added and includes exactly 30 days; one
    // second more is dropped. The result is sorted newest first, whatever the order of adding.
    for (const HotMoment& moment : {oldest, tooOld, newest})
        insights.add(moment);
    EXPECT_THAT(insights.moments, testing::ElementsAre(newest, oldest));
}

TEST_F(Insights, LoadFromAHandWrittenFileAndAreSavedCompactly) {
    folder.write(file.url(), handWritten);
    file.save(file.load());
    EXPECT_EQ(
        readFile(file.url()),
        R"({"version":1,"moments":[{"start":10.0,"end":70.5,"peakCelsius":97.0,"peakSensor":"GPU 1",)"
        R"("peakCategory":"gpu","throttledSeconds":4.0,"culprits":[)"
        R"({"id":"\/A.app","name":"A","bundlePath":"\/A.app","share":20.0},{"id":"tool:b","name":"b","share":2.0}]}],)"
        R"("cooling":{"loadKind":"cpuShare","entries":[{"day":0.0,"band":3,"controller":"macOS","minutes":5,)"
        R"("riseTotal":100.0,"rpmTotal":4000.5,"rpmMinutes":2}]}})");
    // Comparing with the hand-written text shows that the normalised form, with its added "macOS"
    // controller and omitted null, still means the same.
    EXPECT_EQ(file.load(), InsightsData::fromJSON(handWritten));

    for (const char* empty : {"{}", R"({"version":-3,"moments":null,"cooling":{"entries":[]}})"})
        EXPECT_EQ(InsightsData::fromJSON(empty), InsightsData()) << empty;
}

TEST_F(Insights, StartEmptyAndCreateTheirFolderOnTheFirstSave) {
    EXPECT_EQ(InsightsFile::defaultURL(folder.path()), file.url());
    const auto loaded = file.loadReportingProblems();
    EXPECT_FALSE(loaded.problem || loaded.setAside || fs::exists(folder / "Kelvra"));
    file.save(loaded.insights);
    // The second save meets a file that the first one wrote, which must be replaced without being
    // set aside.
    file.save(loaded.insights);
    EXPECT_EQ(readFile(file.url()), R"({"version":1,"moments":[],"cooling":{"entries":[]}})");
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(Insights, AreCopiedFromTheEarlierProductOnce) {
    const Path earlier = folder.write("Brisko/insights.json", handWritten);
    // A plain file where the new folder belongs makes the copy impossible, so the earlier path
    // itself stays in use until the obstacle is gone.
    const Path obstacle = folder.write("Kelvra", "not a folder");
    EXPECT_EQ(InsightsFile::defaultURL(folder.path()), earlier);

    fs::remove(obstacle);
    EXPECT_EQ(InsightsFile::defaultURL(folder.path()), file.url());
    EXPECT_EQ(readFile(earlier), handWritten);
    // Changing the earlier file after the copy shows that an existing new file is not copied over
    // again.
    folder.write(earlier, "{}");
    EXPECT_EQ(readFile(InsightsFile::defaultURL(folder.path())), handWritten);
}

TEST_F(Insights, ThatCannotBeDecodedAreSetAsideByteForByte) {
    // The dated name uses local time: 12:00 UTC is 21:00 in Tokyo, hence 210000 below.
    const auto zone = withTimeZone("Asia/Tokyo");
    // Covers broken syntax, wrong types, unknown names, a fraction for a whole number, a number
    // beyond double and invalid UTF-8. The 100,000 nested brackets must be refused without
    // exhausting the stack. The newer version has to stay last, because its message is checked
    // after the loop.
    const std::string damaged[] = {"",
                                   "[]",
                                   std::string(handWritten, 200),
                                   std::string(100'000, '[') + std::string(100'000, ']'),
                                   R"({"version":"1"})",
                                   R"({"moments":{}})",
                                   R"({"cooling":{}})",
                                   handWrittenWith("cpuShare", "amps"),
                                   handWrittenWith("\"gpu\"", "\"GPU\""),
                                   handWrittenWith("\"minutes\": 5", "\"minutes\": 5.5"),
                                   handWrittenWith("\"share\"", "\"part\""),
                                   handWrittenWith("70.5", "1e999"),
                                   handWrittenWith("GPU 1", "\xFF"),
                                   R"({"version":2,"moments":"changed"})"};
    InsightsFile::Loaded loaded;
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 300));
        folder.write(file.url(), text);
        loaded = file.loadReportingProblems();
        EXPECT_EQ(loaded.insights, InsightsData());
        EXPECT_TRUE(loaded.problem);
        ASSERT_EQ(loaded.setAside, folder / "Kelvra/insights-unreadable-20261221-210000.json");
        EXPECT_EQ(readFile(*loaded.setAside), text);
        EXPECT_FALSE(fs::exists(file.url()));
        // The clock stands still, so the next text needs this same name to be free again.
        fs::remove(*loaded.setAside);
    }
    EXPECT_EQ(loaded.problem, "Written by a newer Kelvra (version 2, this one reads up to 1)");
}

TEST_F(Insights, ThatCouldNotBeSetAsideAreNotOverwritten) {
    // Occupies the dated name for the current second, so that the unreadable file cannot be moved
    // there.
    folder.write(aside, "first");
    folder.write(file.url(), "second");
    const auto loaded = file.loadReportingProblems();
    EXPECT_TRUE(loaded.problem && !loaded.setAside);
    EXPECT_THROW(file.save({}), std::system_error);
    EXPECT_EQ(readFile(file.url()), "second");

    // One second later the name is free: the first save moves "second" away and writes, and the
    // next one leaves that copy alone because the file is now its own.
    clock.advance(1s);
    file.save({});
    file.save({});
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(folder / "Kelvra/insights-unreadable-20261221-120001.json"), "second");
    EXPECT_EQ(readFile(file.url()), InsightsData().toJSON());
}

TEST_F(Insights, ThatWereUnreadableAtLaunchAreNotOverwritten) {
    // A link to a volume that is not there yet is unreadable even for root.
    fs::create_directory(folder / "Kelvra");
    fs::create_symlink(folder / "volume/insights.json", file.url());
    const auto loaded = file.loadReportingProblems();
    // A file that cannot be read at the moment is not reported as damaged and is not moved by the
    // load. Only the save, which would replace it, sets it aside.
    EXPECT_FALSE(loaded.problem || loaded.setAside);

    folder.write("volume/insights.json", handWritten);
    file.save(loaded.insights);
    EXPECT_EQ(readFile(aside), handWritten);
    EXPECT_EQ(readFile(file.url()), InsightsData().toJSON());
}

TEST_F(Insights, ThatAreNoFileCountAsUnreadable) {
    // Opening a pipe for reading normally waits for a writer, so a load that treated it as a file
    // could hang here.
    const NamedPipe pipe(file.url());
    const auto loaded = file.loadReportingProblems();
    EXPECT_FALSE(loaded.problem || loaded.setAside);
    EXPECT_EQ(loaded.insights, InsightsData());

    file.save(loaded.insights);
    EXPECT_TRUE(fs::is_fifo(aside));
    EXPECT_EQ(readFile(file.url()), InsightsData().toJSON());
}

TEST_F(Insights, RemoveTheDraftOfAKilledSaveWhenLoaded) {
    const Path draft = folder.write("Kelvra/.kelvra-0123abcd.tmp", std::string(handWritten, 200));
    // The draft gets its real writing time from the system, so its age is set explicitly against
    // the manual clock.
    setModificationDate(draft, clock.now() - 2min);
    EXPECT_EQ(file.load(), InsightsData());
    EXPECT_FALSE(fs::exists(draft));
}

TEST_F(Insights, SurviveAbsurdNumbers) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    const Calendar calendar("UTC");
    const auto macOS = CoolingController::macOS();
    const Date today = calendar.startOfDay(clock.now());
    // The length of this moment would be 2e308 seconds, which is beyond the range of double.
    InsightsData absurd{.moments = {{dateFromReferenceSeconds(-1e308), dateFromReferenceSeconds(1e308)}},
                        .cooling = {CoolingLog::LoadKind::watts}};
    for (int day = 0; day < 14; ++day)
        absurd.cooling.entries.push_back({today - day * 24h, largest, "macOS", largest, 1e308, 1e308, largest});
    // This entry lies in the far future with negative counts, and it does not add to the 14 days
    // counted below.
    absurd.cooling.entries.push_back({dateFromReferenceSeconds(1e308), -largest, "macOS", -largest, 0, 0, -largest});
    file.save(absurd);

    InsightsData insights = file.load();
    // The largest 64-bit integer must come back exactly, which a detour through double would not
    // allow.
    ASSERT_EQ(insights, absurd);
    insights.add({.end = clock.now()});
    // The counts already hold the largest integer, where one more would overflow, and 1e308 + 2000
    // is still 1e308 in a double. The log must come out unchanged.
    insights.cooling.add({clock.now(), 1e300, 30, 2000, macOS}, CoolingLog::LoadKind::watts, calendar);
    EXPECT_EQ(insights.cooling, absurd.cooling);
    EXPECT_EQ(insights.cooling.daysCollected(macOS, 10), 14);
    EXPECT_FALSE(insights.cooling.comparison(macOS, clock.now(), calendar));
}

TEST_F(Insights, AreOnlyEverSavedInAFormThatLoads) {
    file.save({{{.peakSensor = "a\xC3/\\"}}});
    // An infinity has no form in JSON. The save throws before it touches the file, so the load
    // below still finds the previous moment, with its broken UTF-8 byte replaced by U+FFFD.
    EXPECT_THROW(file.save({{{.peakCelsius = INFINITY}}}), std::domain_error);
    EXPECT_EQ(file.load().moments.at(0).peakSensor, "a\uFFFD/\\");
}

} // namespace
} // namespace kelvra
