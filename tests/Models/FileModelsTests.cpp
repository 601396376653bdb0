#include "Models/FileModels.h"

#include "Support/LocalClock.h"

#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <cstdlib>
#include <ctime>
#include <memory>

using namespace vistrel;

TEST(FileModels, ExtensionAndCategoryRules) {
    struct Case {
        const char* name;
        bool isDirectory;
        const char* ext;
        FileCategory category;
    };
    const Case cases[] = {
        {"Photo.JPG", false, "jpg", FileCategory::images},
        {"archive.tar.gz", false, "gz", FileCategory::archives},
        {"Makefile", false, "", FileCategory::other},
        {"file.", false, "", FileCategory::other},
        {".bashrc", false, "", FileCategory::other},
        {".config.json", false, "json", FileCategory::code},
        {"Pictures.photoslibrary", true, "", FileCategory::folders},
        {"clip.ts", false, "ts", FileCategory::videos},
        {"notes.key", false, "key", FileCategory::documents},
        {"icon.ICNS", false, "icns", FileCategory::images},
        {"Dockerfile", false, "", FileCategory::other},
        {"build.makefile", false, "makefile", FileCategory::code},
        {"song.OPUS", false, "opus", FileCategory::audio},
        {"data.unknownext", false, "unknownext", FileCategory::other},
        {"ÉTÉ.PDF", false, "pdf", FileCategory::documents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ext = extractExtension(c.name, c.isDirectory);
        EXPECT_EQ(ext, c.ext);
        EXPECT_EQ(fileCategoryFrom(ext, c.isDirectory), c.category);
    }
}

TEST(FileModels, RawValuesAndLookups) {
    EXPECT_EQ(fileCategoryFromRaw(8), FileCategory::other);
    EXPECT_EQ(fileCategoryFromRaw(9), std::nullopt);
    EXPECT_EQ(filterBarCases.size(), 8u);
    EXPECT_EQ(filterBarCases.back(), FileCategory::archives);
    EXPECT_EQ(sortColumnFromRaw("modifiedAt"), SortColumn::modifiedAt);
    EXPECT_EQ(sortColumnFromRaw("dateBucket"), std::nullopt);
    EXPECT_EQ(sortColumnFromRaw("Name"), std::nullopt);
    EXPECT_EQ(rawValue(DateDivisionBucket::older), "Più vecchi");
    EXPECT_EQ(rawValue(DateFieldMode::created), "Data Creazione");
    EXPECT_TRUE(extensionInSet(FileCategory::code, "ts"));
    EXPECT_FALSE(extensionInSet(FileCategory::code, "pdf"));
}

TEST(FileModels, HiddenRule) {
    EXPECT_TRUE(isHiddenEntry(".env", "/home/u"));
    EXPECT_TRUE(isHiddenEntry("a.txt", "/home/u/.config/x"));
    EXPECT_FALSE(isHiddenEntry("a.txt", "/home/u/dir.d"));
}

TEST(FileModels, FullPathAndURL) {
    SearchResultItem item;
    item.name = "etc";
    item.parentPath = "/";
    EXPECT_EQ(item.fullPath(), "/etc");
    item.parentPath = "/home/u";
    item.name = "a b#%.txt";
    EXPECT_EQ(item.fullPath(), "/home/u/a b#%.txt");
    EXPECT_EQ(item.fileURL(), "file:///home/u/a%20b%23%25.txt");
    item.isDirectory = true;
    item.name = "dir";
    EXPECT_EQ(item.fileURL(), "file:///home/u/dir/");
}

namespace {

// Runs the body with TZ set, restoring the previous zone afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : zone_("TZ", zone) { tzset(); }
    ~ScopedTimeZone() { tzset(); }

private:
    testsupport::ScopedEnvironment zone_;
};

using testsupport::localTime;

} // namespace

// ICU reads the zone once per process, so all calendar cases share one zone.
TEST(DateThresholds, LocalCalendarBuckets) {
    ScopedTimeZone zone("Europe/Rome");
    // 00:30 local: 23:50 the day before is yesterday, listed by last7Days, not by today.
    {
        const DateThresholds th(double(localTime(2026, 6, 10, 0, 30)));
        const int64_t lateYesterday = localTime(2026, 6, 9, 23, 50);
        EXPECT_EQ(bucketFor(lateYesterday, th), DateDivisionBucket::yesterday);
        EXPECT_TRUE(bucketMatches(DateDivisionBucket::last7Days, lateYesterday, th));
        EXPECT_FALSE(bucketMatches(DateDivisionBucket::today, lateYesterday, th));
        EXPECT_EQ(th.startOfToday, localTime(2026, 6, 10, 0, 0));
        EXPECT_EQ(th.startOfThisMonth, localTime(2026, 6, 1, 0, 0));
        EXPECT_EQ(th.startOfYear, localTime(2026, 1, 1, 0, 0));
    }
    // 3 January: 28 December counts under last7Days, is not thisYear, is older by filter.
    {
        const DateThresholds th(double(localTime(2026, 1, 3, 12, 0)));
        const int64_t lastYear = localTime(2025, 12, 28, 12, 0);
        EXPECT_EQ(bucketFor(lastYear, th), DateDivisionBucket::last7Days);
        EXPECT_FALSE(bucketMatches(DateDivisionBucket::thisYear, lastYear, th));
        EXPECT_TRUE(bucketMatches(DateDivisionBucket::older, lastYear, th));
        // Future times are today and match every cumulative filter from today to this year.
        const int64_t future = th.now + 86400 * 3;
        EXPECT_EQ(bucketFor(future, th), DateDivisionBucket::today);
        for (auto b : {DateDivisionBucket::today, DateDivisionBucket::last7Days, DateDivisionBucket::last30Days,
                       DateDivisionBucket::thisYear})
            EXPECT_TRUE(bucketMatches(b, future, th));
        EXPECT_EQ(bucketFor(0, th), DateDivisionBucket::older);
    }
    // The day after the spring change: yesterday was 23 hours long.
    {
        const DateThresholds th(double(localTime(2026, 3, 30, 10, 0)));
        EXPECT_EQ(th.startOfToday - th.startOfYesterday, 23 * 3600);
        EXPECT_EQ(th.startOfYesterday, localTime(2026, 3, 29, 0, 0));
    }
    // The day after the autumn change: 25 hours.
    {
        const DateThresholds th(double(localTime(2026, 10, 26, 10, 0)));
        EXPECT_EQ(th.startOfToday - th.startOfYesterday, 25 * 3600);
    }
}

// Where a clock change skips midnight, that day starts at 01:00; the days before it still start at
// their own midnight, so a file from 00:30 yesterday stays in yesterday.
TEST(DateThresholds, SkippedMidnightLeavesEarlierDaysAtMidnight) {
    std::unique_ptr<icu::TimeZone> previous(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/Santiago"));
    const DateThresholds th(1788699600.0); // 6 September 2026, 10:00, the first day of summer time
    icu::TimeZone::adoptDefault(previous.release());

    EXPECT_EQ(th.startOfToday, 1788667200);     // 01:00 (-03:00)
    EXPECT_EQ(th.startOfYesterday, 1788580800); // 5 September, 00:00 (-04:00)
    EXPECT_EQ(th.sevenDaysAgo, 1788062400);     // 30 August, 00:00
    EXPECT_EQ(th.thirtyDaysAgo, 1786075200);    // 7 August, 00:00
    EXPECT_EQ(bucketFor(1788580800 + 1800, th), DateDivisionBucket::yesterday);
}
