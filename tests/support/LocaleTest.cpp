/*
 * Checks texts, sorting and calendar steps under locales and time zones that are set for one scope
 * at a time. The helper objects must stay alive while the texts are made, which is why they are
 * named variables.
 */
#include "support/locale/Calendar.h"
#include "support/locale/Collation.h"
#include "support/locale/DateTexts.h"
#include "support/locale/DurationTexts.h"
#include "support/locale/NumberTexts.h"
#include "tests/harness/Environment.h"
#include "tests/harness/ManualClock.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(Locale, NumbersFollowTheUsersLocale) {
    const struct {
        const char* locale;
        const char* decimal;
        const char* whole;
    } cases[] = {
        {"en_US.UTF-8", "1,234.2", "1,000"}, {"de_DE.UTF-8", "1.234,2", "1.000"}, {"C.UTF-8", "1,234.2", "1,000"}};
    for (const auto& [locale, decimal, whole] : cases) {
        const auto scope = withLocale(locale);
        EXPECT_EQ(decimalText(1234.25, 1), decimal);
        EXPECT_EQ(wholeNumberText(999.5), whole);
    }
}

TEST(Locale, NumbersInNamesSortByValue) {
    // Compared character by character, "Core 10" would come first.
    EXPECT_TRUE(sortsBefore("Core 9", "Core 10"));
    EXPECT_FALSE(sortsBefore("Core 10", "Core 9"));
}

TEST(Locale, DatesFollowTheUsersTimeZoneWhileFileFormatsStayInUTC) {
    const auto locale = withLocale("de_DE.UTF-8");
    const auto zone = withTimeZone("Asia/Tokyo");
    EXPECT_EQ(dateText(ManualClock::defaultStart, "jm"), "21:00");
    EXPECT_EQ(localText(ManualClock::defaultStart, "%H"), "21");
    EXPECT_EQ(iso8601Text(ManualClock::defaultStart), "2026-12-21T12:00:00Z");
    // A date beyond the four-digit years is held at the last second of 9999.
    EXPECT_EQ(iso8601Text(dateFromReferenceSeconds(1e308)), "9999-12-31T23:59:59Z");
}

TEST(Locale, DurationsLeaveOutUnitsThatAreZero) {
    EXPECT_EQ(hoursAndMinutesText(90min, UnitWidth::narrow), "1h 30m");
    // 59 min 50 s rounds to 60 minutes, which must carry over to an hour and not read as "60m".
    EXPECT_EQ(hoursAndMinutesText(3590s, UnitWidth::narrow), "1h");
    EXPECT_EQ(hoursAndMinutesText(125min, UnitWidth::abbreviated), "2 hr, 5 min");
    EXPECT_EQ(hoursAndMinutesText(0s, UnitWidth::wide), "0 minutes");
    const auto locale = withLocale("de_DE.UTF-8");
    EXPECT_EQ(hoursAndMinutesText(2h, UnitWidth::wide), "2 Stunden");
}

TEST(Locale, RelativeDatesCountCalendarDays) {
    const Date noon = ManualClock::defaultStart;
    // Under a day, hours are counted even across midnight. From noon, 36 hours back is the
    // midnight that begins yesterday, and 37 hours back is already the day before.
    const std::pair<Seconds, const char*> cases[] = {
        {59s, "now"},        {59min, "59 minutes ago"}, {23h, "23 hours ago"},   {36h, "yesterday"},
        {37h, "2 days ago"}, {8 * 24h, "last week"},    {40 * 24h, "last month"}};
    for (const auto& [age, text] : cases)
        EXPECT_EQ(relativeDateText(noon - age, noon), text);
}

TEST(Calendar, ADayIsShorterWhenDaylightSavingBegins) {
    const auto zone = withTimeZone("Europe/Berlin");
    const Calendar calendar = Calendar::current();
    const Date day = calendar.startOfDay(dateFromUnixSeconds(1'774'785'600));
    EXPECT_EQ(iso8601Text(day), "2026-03-28T23:00:00Z");
    // Midnight is 23:00 UTC before the change and 22:00 UTC after it, so the next day starts 23
    // hours later, not 24.
    EXPECT_EQ(calendar.addingDays(1, day), day + 23h);
    EXPECT_EQ(calendar.addingDays(1, dateFromReferenceSeconds(1e308)), std::nullopt);
}

} // namespace
} // namespace kelvra
