/*
 * Feeds battery dictionaries to a test app and checks which texts the battery page shows for them.
 * The helpers build on each other: fit adds a charge and calls install, which adds the design
 * facts and calls answer, which hands the dictionary to the devices and advances the clock. Each
 * test keeps one page open throughout, so a text left over from an earlier state is caught too.
 */
#include "Kelvra/views/battery/BatteryView.h"

#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/PageLayout.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <gmock/gmock.h>

namespace kelvra {

namespace {

struct BatteryPage : testing::Test, TestApp {
    BatteryPage() {
        preferences().setUnit(TemperatureUnit::celsius);
        launch();
        showWindow(page);
    }

    void fit(PropertyDictionary battery) {
        battery.insert({{"CurrentCapacity", std::int64_t{82}}, {"MaxCapacity", std::int64_t{100}}});
        install(std::move(battery));
    }

    /// Without a charge or a full capacity, unless it says them.
    void install(PropertyDictionary battery) {
        battery.insert({{"DesignCapacity", std::int64_t{6000}},
                        {"Voltage", std::int64_t{12000}},
                        {"CycleCount", std::int64_t{1204}}});
        answer(std::move(battery));
    }

    void answer(PropertyDictionary battery) {
        devices.battery = std::move(battery);
        advance(10s);
    }

    void expectToShow(const QString& name, std::initializer_list<const char*> texts) {
        expectCleanPage(page, theme, "battery-" + name);
        // Further texts are allowed here, so a text that must be gone needs its own check with
        // shows.
        EXPECT_THAT(visibleTexts(page), testing::IsSupersetOf(texts));
    }

    TestTheme theme;
    // Declared before the page and so released after it, which keeps the subscription for the
    // page's whole life.
    Subscription visible = model().keepVisible();
    BatteryView page{model()};
};

TEST_F(BatteryPage, TheKeyboardScrollsToTheLastFact) {
    // At this height the last fact starts out of sight, without which the scrolling would prove
    // nothing.
    page.resize(smallestPageSize.width(), 400);
    const QWidget& last = named(page, "Temperature");
    ASSERT_TRUE(last.visibleRegion().isEmpty());
    pressKey(page, Qt::Key_Tab);
    pressKey(page, Qt::Key_PageDown);
    EXPECT_EQ(last.visibleRegion(), last.rect());
}

TEST_F(BatteryPage, FollowsABatteryFromNewToWornToRemoved) {
    // Health is the nominal charge over the design capacity from install: 6240 / 6000 gives 104%,
    // not capped at 100%. The temperature comes in hundredths of a degree, so 3490 reads 34.9°.
    fit({{"NominalChargeCapacity", std::int64_t{6240}},
         {"ExternalConnected", true},
         {"IsCharging", true},
         {"Amperage", std::int64_t{2000}},
         {"AvgTimeToFull", std::int64_t{45}},
         {"Temperature", std::int64_t{3490}}});
    expectToShow("charging",
                 {"Battery is healthy", "104%", "82%", "Charging at", "45 minutes", "Mac is using", "34.9°"});
    EXPECT_FALSE(shows(page, "Cool"));

    // 4200 / 6000 gives 70%, and the negative amperage turns charging into draining.
    fit({{"NominalChargeCapacity", std::int64_t{4200}},
         {"Amperage", std::int64_t{-1000}},
         {"Temperature", std::int64_t{3500}}});
    expectToShow("worn", {"Service recommended", "70%", "Draining at", "1,204 of 1,000 rated",
                          "4,200 mAh (new: 6,000 mAh)", "Warm"});
    EXPECT_FALSE(shows(page, "Until full"));

    // fit still adds a charge of 82%, so a battery that is not installed has to win over the
    // capacities beside it.
    fit({{"BatteryInstalled", false}});
    expectToShow("absent", {"No Battery", "This Mac runs on wall power."});
    EXPECT_FALSE(shows(page, "Charge"));
}

TEST_F(BatteryPage, SaysWhatTheBatteryCannotTellAndThatItIsNotRespondingRatherThanGone) {
    // As a kernel gives a battery that cannot tell its charge, right after boot.
    install({{"Amperage", std::int64_t{-1000}}});
    expectToShow("unknown", {"Health unknown", "—", "Unknown", "Not reported (new: 6,000 mAh)", "Draining at"});
    // A charge that is not told must not read as an empty battery.
    EXPECT_FALSE(shows(page, "0%"));

    answer({{"NotResponding", true}, {"ExternalConnected", true}});
    expectToShow("not-responding",
                 {"Battery Not Responding", "Kelvra keeps asking, and shows it here as soon as it answers."});
    EXPECT_FALSE(shows(page, "No Battery"));
    EXPECT_FALSE(shows(page, "Charge"));

    // BAT0 tells 98 of 100 while BAT1 is silent. One battery's charge must not pass for that of
    // the whole Mac, so 98% stays hidden.
    answer({{"NotResponding", true},
            {"ExternalConnected", false},
            {"Batteries", PropertyDictionary{{"BAT0", PropertyDictionary{{"DesignCapacity", std::int64_t{6000}},
                                                                         {"CurrentCapacity", std::int64_t{98}},
                                                                         {"MaxCapacity", std::int64_t{100}}}},
                                             {"BAT1", PropertyDictionary{{"NotResponding", true}}}}}});
    expectToShow("partly-responding", {"Battery Not Responding", "Not all of this Mac's batteries answer. Kelvra keeps "
                                                                 "asking, and shows their charge and health as soon "
                                                                 "as every one does."});
    EXPECT_FALSE(shows(page, "98%"));

    fit({{"NominalChargeCapacity", std::int64_t{5400}}});
    expectToShow("answering", {"Battery is healthy", "90%", "82%"});
    EXPECT_FALSE(shows(page, "Battery Not Responding"));
}

} // namespace

} // namespace kelvra
