/*
 * Pins the exact text produced for byte counts, grouped numbers, shortened paths, timestamps and
 * ages. Most tests walk a table of inputs and expected strings, with boundary values next to each
 * other so that a moved threshold shows up. Surroundings are fixed per test: byte formatters get
 * an ICU locale, environment variables are set through ScopedEnvironment, and date cases use a
 * fixture that sets the time zone. Ages are measured against a DateThresholds built from a chosen
 * moment, so the real clock plays no part.
 */
#include "Localization/ByteCountFormatter.h"
#include "Localization/Formatters.h"

#include "Support/LocalClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

using namespace vistrel;
using vistrel::testsupport::localTime;
using vistrel::testsupport::ScopedEnvironment;

namespace {

// ICU reads the zone once per process, so every date case of this program runs in this one.
constexpr const char* testZone = "Europe/Rome";

class ItalianTime : public ::testing::Test {
  protected:
    // The member sets TZ before the constructor body runs, so tzset() already sees the new zone.
    ItalianTime() : zone_("TZ", testZone) { tzset(); }
    ~ItalianTime() override { tzset(); }

  private:
    ScopedEnvironment zone_;
};

} // namespace

TEST(ByteCountFormatter, DecimalFileStyle) {
    const ByteCountFormatter english(icu::Locale("en_US"));
    // Units step by 1000, and halves round away from zero: 1'500 gives 2 KB and -1'500 gives -2
    // KB. KB has no decimals, MB up to one, GB and TB up to two, without trailing zeros. Rounding
    // comes before the choice of unit: 999'950'000 is 999.95 MB, which would read 1000 MB, so it
    // becomes 1 GB. The int64_t minimum has no positive counterpart, so code that simply negates
    // its input would overflow on it.
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounds to 1000 KB, so the next unit
        {1'000'000, "1 MB"},
        {1'250'000, "1.3 MB"},
        {1'234'567, "1.2 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {2'000'000'000, "2 GB"},
        {1'500'000'000'000, "1.5 TB"},
        {std::numeric_limits<int64_t>::max(), "9,223,372.04 TB"},
        {-1, "-1 byte"},
        {-1'500, "-2 KB"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372.04 TB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(english.string(c.bytes), c.text);
    }
}

TEST(ByteCountFormatter, LocaleDecimalMark) {
    const ByteCountFormatter german(icu::Locale("de_DE"));
    // The locale changes the decimal mark only; the unit words stay the same as in English.
    EXPECT_EQ(german.string(1'234'567'890), "1,23 GB");
    EXPECT_EQ(german.string(1'500'000), "1,5 MB");
    EXPECT_EQ(german.string(42), "42 bytes");
}

TEST(ByteCountFormatter, SystemNumericLocaleFollowsPosixOrder) {
    // With no LC_ALL in force, LC_NUMERIC wins over LANG.
    ScopedEnvironment all("LC_ALL", nullptr), numeric("LC_NUMERIC", "de_DE.UTF-8"),
        lang("LANG", "en_US.UTF-8");
    EXPECT_STREQ(systemNumericLocale().getName(), "de_DE");
    {
        // Set for this block only; LC_ALL beats both other variables, and ICU's name for the C
        // locale is en_US_POSIX.
        ScopedEnvironment override("LC_ALL", "C");
        EXPECT_STREQ(systemNumericLocale().getName(), "en_US_POSIX");
    }
    ScopedEnvironment noNumeric("LC_NUMERIC", "");
    EXPECT_STREQ(systemNumericLocale().getName(), "en_US");
}

TEST(Formatters, Bytes) {
    EXPECT_EQ(Formatters::formatBytes(0, false), "0 B");
    EXPECT_EQ(Formatters::formatBytes(0, true), "--");
    // When the second argument is true the size is not shown at all, even if it is not zero.
    EXPECT_EQ(Formatters::formatBytes(123'456, true), "--");
    EXPECT_EQ(Formatters::formatBytes(500, false), "500 bytes");
    EXPECT_EQ(Formatters::formatBytes(-5, false), Formatters::byteFormatter().string(-5));
}

TEST(Formatters, ItalianGrouping) {
    const struct {
        int64_t n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1'000, "1.000"}, {1'234'567, "1.234.567"}, {-1'234, "-1.234"}};
    for (const auto& c : cases)
        EXPECT_EQ(Formatters::formatInt(c.n), c.text);
}

TEST(Formatters, CompactPath) {
    // The home folder must match whole path components from the start: /Users/u2/x begins with the
    // same characters as /Users/u but stays as it is, and so does a path that has /Users/u further
    // in.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/Users/u", "~"},
        {"/Users/u/", "~/"},
        {"/Users/u/Documents/a.txt", "~/Documents/a.txt"},
        {"/Users/u2/x", "/Users/u2/x"},
        {"/Users", "/Users"},
        {"/Volumes/Disk/Users/u/x", "/Volumes/Disk/Users/u/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatters::compactPath(c.path, "/Users/u"), c.text);

    // Without a second argument the home folder comes from HOME.
    ScopedEnvironment home("HOME", "/home/tester");
    EXPECT_EQ(Formatters::compactPath("/home/tester/src"), "~/src");
    EXPECT_EQ(Formatters::compactPath("/home/tester2"), "/home/tester2");
}

TEST_F(ItalianTime, Timestamps) {
    EXPECT_EQ(Formatters::formatTimestamp(0), "--");
    EXPECT_EQ(Formatters::formatTimestamp(-5), "--");
    // One second after the epoch is 01:00 because Rome was an hour ahead of UTC.
    EXPECT_EQ(Formatters::formatTimestamp(1), "01/01/1970 01:00");
    EXPECT_EQ(Formatters::formatTimestamp(localTime(2026, 7, 5, 9, 7)), "05/07/2026 09:07");
    // Seconds are cut off, not rounded; rounding up would show the next year.
    EXPECT_EQ(Formatters::formatTimestamp(localTime(2026, 12, 31, 23, 59, 59)), "31/12/2026 23:59");
}

TEST_F(ItalianTime, RelativeAges) {
    const DateThresholds noon(double(localTime(2026, 12, 15, 12, 0)));
    const int64_t now = noon.now;
    // Under an hour, whole minutes count: 3599 s is 59 minutes, 3600 s moves on to hours. After
    // that the calendar day decides: 00:10 today is 11 h 50 min back and reads 11h, while 23:00
    // yesterday is only 13 hours back and reads Ieri. Years are blocks of 365 days (31'536'000 s),
    // so 400 days give 1.
    const struct {
        int64_t t;
        const char* text;
    } cases[] = {
        {0, ""},
        {-3, ""},
        {now, "Adesso"},
        {now - 30, "Adesso"},
        {now - 60, "1 min fa"},
        {now - (59 * 60 + 59), "59 min fa"},
        {now - 3'600, "Oggi (1h fa)"},
        {localTime(2026, 12, 15, 0, 10), "Oggi (11h fa)"},
        {now + 100, "Oggi (1h fa)"}, // the future reads as this hour
        {localTime(2026, 12, 14, 23, 0), "Ieri"},
        {localTime(2026, 12, 14, 0, 0), "Ieri"},
        {now - (3 * 86'400 + 43'200), "3 giorni fa"},
        {localTime(2026, 12, 8, 6, 0), "7 giorni fa"},
        {now - 10 * 86'400, "10g fa"},
        {localTime(2026, 2, 1, 12, 0), "Quest'anno"},
        {localTime(2026, 1, 1, 0, 0), "Quest'anno"},
        {now - 400 * 86'400, "1a fa"},
        {localTime(2025, 12, 31, 23, 0), "1a fa"}, // less than a year, still counted as one
        {now - 3 * 31'536'000 - 5, "3a fa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(Formatters::formatRelativeTimestamp(c.t, noon), c.text);
    }

    // Two calendar days back but under 48 hours ago still counts at least two days.
    const DateThresholds morning(double(localTime(2026, 6, 10, 9, 0)));
    // The gap is 33.5 hours, which plain division by 24 would turn into 1 day.
    EXPECT_EQ(Formatters::formatRelativeTimestamp(localTime(2026, 6, 8, 23, 30), morning), "2 giorni fa");
}
