/*
 * Builds small snapshots in memory, searches them, and compares the items, totals and bucket
 * counts with answers written out by hand or worked out a second, simpler way. The helpers feed
 * the tests: one starts options from a query text, one runs the search, and the others reduce the
 * result to names or ids. Several tests pit two routes to the same answer against each other, such
 * as a kept order against a direct sort. Those comparisons hold only while both routes see the
 * same entries with the same ids, so ids follow the order in which entries were added.
 */
#include "Search/SearchEngine.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace vistrel;

namespace {

// Keeps listing order and duplicates, for tests where the order of the result matters.
std::vector<std::string> listedNames(const SearchExecutionResult& result) {
    std::vector<std::string> names;
    for (const auto& item : result.items)
        names.push_back(item.name);
    return names;
}

// Drops order and merges equal names, so it suits tests that ask which names matched. An entry
// listed twice would not show here.
std::set<std::string> listedNameSet(const SearchExecutionResult& result) {
    const auto names = listedNames(result);
    return {names.begin(), names.end()};
}

// Ids tell apart entries that share a name, which names alone cannot do. They also show whether
// ties kept snapshot order.
std::vector<int32_t> listedIDs(const SearchExecutionResult& result) {
    std::vector<int32_t> ids;
    for (const auto& item : result.items)
        ids.push_back(item.id);
    return ids;
}

// Makes a new engine for each search, so nothing held by an engine carries over from one run to
// the next. Orders kept by the snapshot do carry over, as the snapshot is passed by reference.
SearchExecutionResult run(const IndexSnapshot& snapshot, SearchOptions options) {
    return SearchEngine().search(snapshot, options);
}

// Leaves the other options at their defaults. Tests lean on these: hidden entries are left out,
// and the list is capped at 5000 items.
SearchOptions query(std::string text) {
    SearchOptions options;
    options.query = std::move(text);
    return options;
}

} // namespace

// The elapsed time is expected to be exactly 0 here, while a search that lists an item is only
// held to 0 or more.
TEST(SearchEngine, EmptySnapshotGivesTheEmptyAnswer) {
    const auto result = run(IndexSnapshot(), query("report"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_EQ(result.totalMatchedCount, 0);
    EXPECT_EQ(result.totalMatchedBytes, 0);
    EXPECT_TRUE(result.bucketCounts.empty());
    EXPECT_EQ(result.elapsedMs, 0);
}

// Pins how entries are divided into chunks. The expected values fit a count of entries / 16000 +
// 1, capped at 8, with the chunk size rounded up so that the chunks cover the last entry: 31999
// entries give 1 + 1 = 2 chunks, and 15999.5 rounds up to 16000.
TEST(SearchEngine, ChunkRule) {
    struct Case {
        size_t entries;
        size_t count;
        size_t size;
    };
    // The pairs sit on both sides of a step: 15999 and 16000 go from one chunk to two, 111999 and
    // 112000 from seven to eight. The last case shows the cap at eight and the rounding, as
    // 1000001 / 8 is 125000.125.
    const Case cases[] = {
        {1, 1, 1},          {15999, 1, 15999},  {16000, 2, 8000},     {31999, 2, 16000},
        {111999, 7, 16000}, {112000, 8, 14000}, {1000001, 8, 125001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        const ChunkPlan plan = ChunkPlan::forEntries(c.entries);
        EXPECT_EQ(plan.count, c.count);
        EXPECT_EQ(plan.size, c.size);
    }
}

// Every third entry is a hit, and the hits share name, size and times. The sort then has nothing
// to order them by, so any mix-up in merging the chunks shows as an id out of place.
TEST(SearchEngine, ChunksMergeInSnapshotOrder) {
    SnapshotBuilder builder;
    constexpr int count = 112001; // eight chunks
    for (int i = 0; i < count; ++i)
        builder.add("/data/d" + std::to_string(i / 1000), i % 3 == 0 ? "hit.txt" : "miss.txt", false, 2, 5,
                    5);
    const IndexSnapshot snapshot = builder.build();

    SearchOptions options = query("hit");
    // Lifts the cap to the number of entries, so that every match is listed and can be checked.
    options.maxResults = count;
    const auto all = run(snapshot, options);
    // Rounds up, because entry 0 is a hit too: the multiples of 3 from 0 to 112000 number 37334.
    ASSERT_EQ(all.totalMatchedCount, (count + 2) / 3);
    EXPECT_EQ(all.totalMatchedBytes, 2 * all.totalMatchedCount);
    ASSERT_EQ(all.items.size(), size_t(all.totalMatchedCount));
    // Equal times and names: the stable sort keeps snapshot order across every chunk.
    for (size_t k = 0; k < all.items.size(); ++k)
        ASSERT_EQ(all.items[k].id, int32_t(3 * k));

    // The default cap shortens the list but not the count. The last listed id, 14997, lies past
    // the first chunk of 14001 entries, so even the capped list draws on two chunks.
    const auto capped = run(snapshot, query("hit"));
    EXPECT_EQ(capped.totalMatchedCount, all.totalMatchedCount);
    ASSERT_EQ(capped.items.size(), 5000u);
    EXPECT_EQ(capped.items.back().id, 3 * 4999);
}

// Keeps a plain model row for each entry, sorts the model with a stable sort, and expects the
// capped search to list its first 300 rows.
TEST(SearchEngine, CappedListIsTheHeadOfTheStableSortAcrossChunks) {
    SnapshotBuilder builder;
    constexpr int count = 112001;
    const char* names[] = {"b.txt", "A.txt", "c.txt", "a.txt"};
    struct Row {
        int32_t id;
        int64_t size;
        std::string nameLower;
    };
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        // Yields only 97 different sizes, so each one recurs about 1155 times. The first 300 rows
        // by size therefore share one size, and their order rests on the names and then on
        // snapshot order. About half of those rows are named "a.txt" in lower case, so the 300 ids
        // are spread over several chunks.
        const int64_t size = (int64_t(i) * 7919) % 97;
        builder.add("/data", names[i % 4], false, size, 0, 0);
        rows.push_back({i, size, i % 4 == 2 ? "c.txt" : (i % 4 == 0 ? "b.txt" : "a.txt")});
    }
    const IndexSnapshot snapshot = builder.build();

    // By size (ties: names ascending) and by name (these names collate in byte order).
    for (SortColumn column : {SortColumn::size, SortColumn::name}) {
        for (bool ascending : {false, true}) {
            SCOPED_TRACE(std::string(rawValue(column)) + (ascending ? " ascending" : " descending"));
            std::vector<Row> expected = rows;
            // The direction turns the size around but not the names that break its ties. Rows
            // equal in both compare as neither less, so the stable sort leaves them in snapshot
            // order, also when descending.
            std::stable_sort(expected.begin(), expected.end(), [&](const Row& x, const Row& y) {
                if (column == SortColumn::name)
                    return ascending ? x.nameLower < y.nameLower : x.nameLower > y.nameLower;
                if (x.size != y.size) return ascending ? x.size < y.size : x.size > y.size;
                return x.nameLower < y.nameLower;
            });
            SearchOptions options;
            options.sortColumn = column;
            options.sortAscending = ascending;
            options.maxResults = 300;
            const auto result = run(snapshot, options);
            ASSERT_EQ(result.items.size(), 300u);
            for (size_t k = 0; k < 300; ++k)
                ASSERT_EQ(result.items[k].id, expected[k].id) << k;
        }
    }
}

// Sizes are distinct powers of two, so a byte total reveals exactly which entries were added up:
// 15 can only be 1 + 2 + 4 + 8.
TEST(SearchEngine, FiltersAndBucketCounts) {
    // The entries are dated relative to today's thresholds because the search sorts times into
    // buckets by the current date. Fixed dates would drift from one bucket to another as time
    // passes.
    const DateThresholds t = DateThresholds::current();
    SnapshotBuilder builder;
    builder.add("/home/u", "future.jpg", false, 1, 0, t.now + 10 * 86400)
        .add("/home/u", "today.jpg", false, 2, 0, t.startOfToday + 1)
        .add("/home/u", "yesterday.jpg", false, 4, 0, t.startOfYesterday + 1)
        .add("/home/u", "week.jpg", false, 8, 0, t.sevenDaysAgo + 1)
        .add("/home/u", "month.jpg", false, 16, 0, t.thirtyDaysAgo + 1)
        .add("/home/u", "old.jpg", false, 32, 0, t.startOfYear - 1)
        .add("/home/u", ".hidden.jpg", false, 64, 0, t.startOfToday + 1)
        .add("/home/u", "notes.txt", false, 128, 0, t.startOfToday + 1)
        .add("/home/u", "Pictures", true, 0, 0, t.startOfToday + 1);
    const IndexSnapshot snapshot = builder.build();

    SearchOptions options;
    options.category = FileCategory::images;
    options.dateBucket = DateDivisionBucket::last7Days;
    const auto result = run(snapshot, options);
    // The filter is cumulative; the counts put each entry under its own bucket, before the filter.
    EXPECT_EQ(listedNameSet(result),
              (std::set<std::string>{"future.jpg", "today.jpg", "yesterday.jpg", "week.jpg"}));
    EXPECT_EQ(result.totalMatchedCount, 4);
    EXPECT_EQ(result.totalMatchedBytes, 15);
    // Six visible images remain once the hidden file, the text file and the folder are left out.
    // future.jpg counts under today, which makes 2. The last-7-days count is 1 although that
    // filter lists four, since today's and yesterday's files are counted under their own buckets:
    // 2 + 1 + 1 = 4.
    const std::map<DateDivisionBucket, int64_t> counts = {
        {DateDivisionBucket::all, 6},        {DateDivisionBucket::today, 2},
        {DateDivisionBucket::yesterday, 1},  {DateDivisionBucket::last7Days, 1},
        {DateDivisionBucket::last30Days, 1}, {DateDivisionBucket::thisYear, 0},
        {DateDivisionBucket::older, 1}};
    EXPECT_EQ(result.bucketCounts, counts);

    // Starts again from the defaults: nine entries less the hidden one give 8. From here the
    // options build on each other, so hidden entries stay shown in the checks that follow.
    options = SearchOptions{};
    EXPECT_EQ(run(snapshot, options).totalMatchedCount, 8);
    options.showHiddenFiles = true;
    EXPECT_EQ(run(snapshot, options).totalMatchedCount, 9);
    options.category = FileCategory::folders;
    EXPECT_EQ(listedNames(run(snapshot, options)), std::vector<std::string>{"Pictures"});
    options.category = FileCategory::all;
    // Unlike the last-7-days filter, this one takes a single day: the files of today are not
    // listed.
    options.dateBucket = DateDivisionBucket::yesterday;
    EXPECT_EQ(listedNames(run(snapshot, options)), std::vector<std::string>{"yesterday.jpg"});
    options.dateBucket = DateDivisionBucket::older;
    EXPECT_EQ(listedNames(run(snapshot, options)), std::vector<std::string>{"old.jpg"});
}

// The empty query, and a single word its stream proves, read kinds, sizes and times from narrow
// columns; adding "*" makes every match test its record. Sizes and times that do not fit a column
// (4 GiB and more; before 1970, past 2106) are read from the record.
TEST(SearchEngine, ColumnsListWhatATestOfEveryRecordLists) {
    const DateThresholds t = DateThresholds::current();
    // Holds values on and beyond the edges of an unsigned 32-bit number: a negative time, 0, the
    // largest value that fits, and 2^33. The dates near today spread the rest over the buckets.
    const int64_t times[] = {-86400,
                             0,
                             t.startOfToday + 5,
                             t.sevenDaysAgo + 1,
                             t.startOfYear - 1,
                             int64_t(0xFFFFFFFF),
                             int64_t(1) << 33,
                             t.now + 86400};
    const int64_t sizes[] = {0, 7, int64_t(0xFFFFFFFF), int64_t(1) << 40};
    const char* names[] = {"a.jpg", "b.txt", ".c.png", "D", "e.mp3", "f.JPG", "A.\xCE\xA3"};
    SnapshotBuilder builder;
    // The lists have lengths 7, 4 and 8, so names, sizes and times meet in many combinations. The
    // creation time steps through its list by 7 and the modification time by 1: entry 1 is created
    // at times[7] and modified at times[1]. The two differ unless the index is a multiple of 4, so
    // reading the wrong date field shows.
    for (size_t i = 0; i < 96; ++i)
        builder.add(i % 5 ? "/home/u" : "/home/u/.cache", names[i % std::size(names)], i % 6 == 3,
                    sizes[i % std::size(sizes)], times[(i * 7) % std::size(times)],
                    times[i % std::size(times)]);
    const IndexSnapshot snapshot = builder.build();
    for (const char* text : {"", "a", "jp", "\xCF\x83"})
        for (FileCategory category : {FileCategory::all, FileCategory::images, FileCategory::folders})
            for (DateDivisionBucket bucket : allDateBuckets)
                for (DateFieldMode mode : allDateFieldModes)
                    for (bool hidden : {false, true}) {
                        SearchOptions options = query(text);
                        options.category = category;
                        options.dateBucket = bucket;
                        options.dateFieldMode = mode;
                        options.showHiddenFiles = hidden;
                        // A low cap also checks that both routes pick the same first items, while
                        // the totals and bucket counts still cover every match.
                        options.maxResults = 10;
                        // The twin query differs only by an added "*", which any name satisfies,
                        // so both queries must give the same answer.
                        SearchOptions everyRecord = options;
                        everyRecord.query = std::string(text) + " *";
                        const auto columns = run(snapshot, options);
                        const auto records = run(snapshot, everyRecord);
                        SCOPED_TRACE(std::string(text) + " " + std::string(rawValue(bucket)));
                        EXPECT_EQ(listedIDs(columns), listedIDs(records));
                        EXPECT_EQ(columns.totalMatchedCount, records.totalMatchedCount);
                        EXPECT_EQ(columns.totalMatchedBytes, records.totalMatchedBytes);
                        EXPECT_EQ(columns.bucketCounts, records.bucketCounts);
                    }
}

// The times of 100 and 200 seconds fall in 1970, which the date condition in the table relies on.
// The folder among the entries shows which conditions a folder can meet.
TEST(SearchEngine, ConditionTests) {
    SnapshotBuilder builder;
    builder.add("/home/u/Work", "Report.pdf", false, 2000000, 100, 100)
        .add("/home/u/Work", "summary.docx", false, 10, 100, 100)
        .add("/home/u/Work", "Drafts", true, 0, 100, 100)
        .add("/home/u/Caf\xC3\xA9", "Cafe\xCC\x81 menu.txt", false, 5, 100, 100) // decomposed é
        .add("/home/u/Photos", "IMG_0001.JPG", false, 3000, 100, 200)
        .add("/home/u/Photos", "IMG_12.jpg", false, 3000, 100, 200)
        .add("/home/u/Photos", "\xC3\x89t\xC3\xA9_2024.jpg", false, 3000, 100, 200)
        .add("/", "rootfile", false, 1, 100, 100)
        .add("/home/u", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", false, 1, 100, 100);
    const IndexSnapshot snapshot = builder.build();

    // The names are the complete expected set, so an extra match fails a case just as a lost one
    // does.
    struct Case {
        const char* query;
        bool caseSensitive;
        bool fullPath;
        bool regexMode;
        std::set<std::string> names;
    };
    // A few rows need a second look. "size:>=0" leaves out the folder Drafts, though "!ext:jpg"
    // keeps it. Wildcards must cover the whole name: four question marks fit "0001" but not "12".
    // "!regex:[a-z]" finds nothing under Photos because case is ignored, so "IMG" matches too. In
    // regex mode, the malformed pattern "[" lists all nine entries rather than none.
    const Case cases[] = {
        {"report", false, false, false, {"Report.pdf"}},
        {"Report", true, false, false, {"Report.pdf"}},
        {"report", true, false, false, {}},
        // Canonically equivalent spellings match, also on names stored decomposed.
        {"caf\xC3\xA9", false, false, false, {"Cafe\xCC\x81 menu.txt"}},
        {"Caf\xC3\xA9", true, false, false, {"Cafe\xCC\x81 menu.txt"}},
        {"e\xCC\x81t\xC3\xA9", false, false, false, {"\xC3\x89t\xC3\xA9_2024.jpg"}},
        {"work", false, true, false, {"Report.pdf", "summary.docx", "Drafts"}},
        {"path:photos img", false, false, false, {"IMG_0001.JPG", "IMG_12.jpg"}},
        {"path:report", false, true, false, {}}, // a path condition never looks at the name
        {"ext:pdf;docx", false, false, false, {"Report.pdf", "summary.docx"}},
        {"!ext:jpg path:work", false, false, false, {"Report.pdf", "summary.docx", "Drafts"}},
        {"size:>=0 path:work", false, false, false, {"Report.pdf", "summary.docx"}},
        {"size:>1mb", false, false, false, {"Report.pdf"}},
        {"dm:..1970 path:work", false, false, false, {"Report.pdf", "summary.docx", "Drafts"}},
        {"folder:", false, false, false, {"Drafts"}},
        {"report|summary", false, false, false, {"Report.pdf", "summary.docx"}},
        {"IMG_????.jpg", false, false, false, {"IMG_0001.JPG"}},
        {"IMG_????.jpg", true, false, false, {}},
        {"*2024*", false, false, false, {"\xC3\x89t\xC3\xA9_2024.jpg"}},
        {"\xC3\xA9*", false, false, false, {"\xC3\x89t\xC3\xA9_2024.jpg"}},
        {"!*.jpg path:work", false, false, false, {"Report.pdf", "summary.docx", "Drafts"}},
        {"regex:^IMG_[0-9]{4}", false, false, false, {"IMG_0001.JPG"}},
        {"regex:^img", true, false, false, {}},
        {"!regex:[a-z] path:photos", false, false, false, {}},
        // Patterns see the joined path, which below the root starts with two slashes.
        {"regex:photos/img_12", false, true, false, {"IMG_12.jpg"}},
        {"regex:^//root", false, true, false, {"rootfile"}},
        {"*/u/work/d*", false, true, false, {"Drafts"}},
        {"work/report", false, true, false, {}}, // a text condition does not span the slash
        {"^IMG.*JPG$", true, false, true, {"IMG_0001.JPG"}},
        {"[",
         false,
         false,
         true,
         {"Report.pdf", "summary.docx", "Drafts", "Cafe\xCC\x81 menu.txt", "IMG_0001.JPG", "IMG_12.jpg",
          "\xC3\x89t\xC3\xA9_2024.jpg", "rootfile", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!"}},
        {"content:report", false, false, false, {}},
        // Catastrophic backtracking runs out of time and counts as no match; plain names still match.
        {"regex:(a+)+$ ", false, false, false, {}},
        {"regex:(a+)+b|rootfile", false, false, false, {"rootfile"}},
    };
    // The cases share one snapshot, and their flags are set anew for each search, so the order of
    // the rows has no influence.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        SearchOptions options = query(c.query);
        options.caseSensitive = c.caseSensitive;
        options.matchFullPath = c.fullPath;
        options.useRegex = c.regexMode;
        EXPECT_EQ(listedNameSet(run(snapshot, options)), c.names);
    }
}

// Ids are given by the order of the add calls, and the expected lists refer to them, so moving or
// inserting an entry changes every list below.
TEST(SearchEngine, SortOrders) {
    SnapshotBuilder builder;
    // id: 0..7
    builder.add("/b", "file10.txt", false, 300, 20, 40)
        .add("/a", "File2.txt", false, 100, 30, 40)
        .add("/a", "file2.txt", false, 100, 10, 10)
        .add("/c", "zeta.md", false, 100, 40, 30)
        .add("/a", "alpha.zip", false, 500, 40, 20)
        .add("/b", "Beta", true, 0, 50, 50)
        .add("/a", "\xC3\xA9t\xC3\xA9.txt", false, 7, 60, 60)
        .add("/a", "ete.txt", false, 7, 60, 60);
    const IndexSnapshot snapshot = builder.build();

    struct Case {
        SortColumn column;
        bool ascending;
        std::vector<int32_t> ids;
    };
    // Descending is not ascending read backwards. By name, File2.txt (1) and file2.txt (2) count
    // as equal and stay 1, 2 both ways. By size descending, 500 and 300 put 4 and 0 first, then
    // the three entries of size 100 follow by name as 1, 2, 3, then the two of size 7 as 7, 6, and
    // the folder of size 0 comes last.
    const Case cases[] = {
        // Numeric digit runs, case ignored (names equal but for case keep snapshot order), accents count.
        {SortColumn::name, true, {4, 5, 7, 6, 1, 2, 0, 3}},
        {SortColumn::name, false, {3, 0, 1, 2, 6, 7, 5, 4}},
        // Path, then the name in the same direction.
        {SortColumn::path, true, {4, 7, 6, 1, 2, 5, 0, 3}},
        {SortColumn::path, false, {3, 0, 5, 1, 2, 6, 7, 4}},
        // Equal keys: names ascending in the file-name order, in both directions.
        {SortColumn::size, false, {4, 0, 1, 2, 3, 7, 6, 5}},
        {SortColumn::size, true, {5, 7, 6, 1, 2, 3, 0, 4}},
        {SortColumn::modifiedAt, false, {7, 6, 5, 1, 0, 3, 4, 2}},
        {SortColumn::createdAt, true, {2, 0, 1, 4, 3, 5, 7, 6}},
        {SortColumn::ext, true, {5, 3, 7, 6, 1, 2, 0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.column)) + (c.ascending ? " ascending" : " descending"));
        SearchOptions options;
        options.sortColumn = c.column;
        options.sortAscending = c.ascending;
        EXPECT_EQ(listedIDs(run(snapshot, options)), c.ids);
        options.maxResults = 3; // the capped list is the head of the full order
        EXPECT_EQ(listedIDs(run(snapshot, options)), std::vector<int32_t>(c.ids.begin(), c.ids.begin() + 3));
    }
}

// The name keeps its letter case while the extension is lower-cased, and the category follows from
// the extension.
TEST(SearchEngine, ResultItemsCarryTheEntry) {
    SnapshotBuilder builder;
    builder.add("/", "top.PDF", false, 42, 7, 9).add("/home/u", "Docs", true, 0, 3, 4);
    // The snapshot is a temporary that is gone after this statement, so the result has to remain
    // usable without it.
    const auto result = run(builder.build(), query("top"));
    ASSERT_EQ(result.items.size(), 1u);
    const SearchResultItem expected{.id = 0,
                                    .name = "top.PDF",
                                    .ext = "pdf",
                                    .parentPath = "/",
                                    .size = 42,
                                    .createdAt = 7,
                                    .modifiedAt = 9,
                                    .category = FileCategory::documents,
                                    .isDirectory = false,
                                    .isHidden = false,
                                    .matchedInContent = false};
    EXPECT_EQ(result.items[0], expected);
    // The time depends on the machine, so no more than its sign can be checked.
    EXPECT_GE(result.elapsedMs, 0);
}

// Once a search has spent its time-out budget on slow names, a name that matches at once still
// matches, also behind "!".
TEST(SearchEngine, RegexBudgetSpentKeepsQuickAnswers) {
    // Each slow name is a run of 40 to 47 letters "a" followed by a "b", so the pattern cannot
    // match it, and a backtracking matcher tries a vast number of ways to split the run before
    // giving up. The number at the end keeps the names distinct, which the count of the name set
    // below needs.
    SnapshotBuilder builder;
    for (int i = 0; i < 100; ++i)
        builder.add("/slow", std::string(40 + i % 8, 'a') + "b" + std::to_string(i));
    // Added last, so it comes after the hundred slow names in snapshot order.
    builder.add("/quick", "aaaa");
    const IndexSnapshot snapshot = builder.build();

    EXPECT_EQ(listedNames(run(snapshot, query("regex:^(a+)+$"))), std::vector<std::string>{"aaaa"});
    // A name that runs out of time counts as not matching, so "!" lists all 100 slow names. "aaaa"
    // does match and must stay out, even with the budget spent.
    const auto negated = listedNameSet(run(snapshot, query("!regex:^(a+)+$")));
    EXPECT_EQ(negated.size(), 100u);
    EXPECT_FALSE(negated.contains("aaaa"));
}

// Names that tie on the sort key are ordered as the name column orders them: digit runs by value,
// letter case ignored.
TEST(SearchEngine, TiesCompareNamesInFileNameOrder) {
    // The entries share folder, extension, size and times, so every column but the name is a tie.
    // file10.txt is added first, so plain snapshot order would fail.
    SnapshotBuilder builder;
    builder.add("/a", "file10.txt", false, 5, 10, 10)
        .add("/a", "file2.txt", false, 5, 10, 10)
        .add("/a", "File1.txt", false, 5, 10, 10);
    const IndexSnapshot snapshot = builder.build();
    // Digit runs compare by value, 1 < 2 < 10. Comparing characters would put file10.txt ahead of
    // file2.txt.
    const std::vector<std::string> ascending = {"File1.txt", "file2.txt", "file10.txt"};
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    for (SortColumn column : allSortColumns) {
        for (bool up : {true, false}) {
            SCOPED_TRACE(std::string(rawValue(column)) + (up ? " ascending" : " descending"));
            SearchOptions options;
            options.sortColumn = column;
            options.sortAscending = up;
            // Only the name and path columns turn the names around; the others keep ties ascending.
            const bool namesFollow = column == SortColumn::name || column == SortColumn::path;
            // The condition reads as (up or names do not follow), so the reversed list is expected
            // only for a descending name or path column.
            EXPECT_EQ(listedNames(run(snapshot, options)), up || !namesFollow ? ascending : descending);
        }
    }
}

// A snapshot that keeps the column's order lists the first matches along it; one that does not
// yet sorts its few matches directly. Both must list what the rules list, for every cap, however the
// matches spread over the order.
TEST(SearchEngine, KeptOrdersListWhatTheDirectSortLists) {
    const char* names[] = {"Report 2.pdf", "report 10.pdf",
                           "REPORT.txt",   "img_0001.JPG",
                           "IMG_0002.jpg", "notes",
                           "Notes.md",     "\xC3\xA9t\xC3\xA9.png",
                           "ete.png",      "a",
                           "zeta.rs",      ".env"};
    const char* parents[] = {"/home/u", "/home/u/Docs", "/", "/home/u/.cache", "/home/U"};
    // The generator is created inside the function from a fixed seed, so each call builds the same
    // entries with the same ids. That lets ids from one snapshot be compared with ids from
    // another.
    auto build = [&] {
        std::mt19937 random(3);
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
        SnapshotBuilder builder;
        for (int i = 0; i < 4000; ++i)
            builder.add(parents[pick(std::size(parents))], names[pick(std::size(names))], pick(6) == 0,
                        static_cast<int64_t>(pick(5) * 10), static_cast<int64_t>(pick(4)),
                        static_cast<int64_t>(pick(8)));
        return builder.build();
    };
    const IndexSnapshot keeping = build();
    // Asking for an order makes this snapshot keep it, so the searches on it below find the order
    // of their column and direction ready.
    for (SortColumn column : allSortColumns)
        for (bool ascending : {false, true})
            keeping.order(column, ascending);
    for (const char* text : {"", "report", "img", "zeta", "regex:^n", "pdf"}) {
        for (SortColumn column : allSortColumns) {
            for (bool ascending : {false, true}) {
                SearchOptions options = query(text);
                options.sortColumn = column;
                options.sortAscending = ascending;
                SCOPED_TRACE(std::string(text) + " by " + std::string(rawValue(column)) +
                             (ascending ? " ascending" : " descending"));
                // A fresh snapshot sorts its matches directly: all of them fit under the cap.
                const auto direct = run(build(), options);
                // The full list serves as the reference for every cap. The default cap of 5000
                // exceeds the 4000 entries, so nothing is cut from it.
                const std::vector<int32_t> expected = listedIDs(direct);
                // The caps run from a single item to more than there are entries. With the larger
                // ones a rare word may have fewer matches than the cap, and the expected list is
                // then simply all of them.
                for (int maxResults : {1, 7, 300, 5000}) {
                    options.maxResults = maxResults;
                    const auto walked = run(keeping, options);
                    const size_t listed = std::min(expected.size(), size_t(maxResults));
                    EXPECT_EQ(listedIDs(walked),
                              std::vector<int32_t>(expected.begin(), expected.begin() + listed))
                        << "cap " << maxResults;
                    // Stopping early along the order may shorten the list but must not lower the
                    // count.
                    EXPECT_EQ(walked.totalMatchedCount, direct.totalMatchedCount);
                }
            }
        }
    }
}

// The kept order is walked in stretches by several workers that stop once the listed matches are
// found: the list is the head of the order however the matches lie along it (spread, all near its
// end, a few far apart) and wherever the cap falls.
TEST(SearchEngine, WalkedOrderListsTheFirstMatchesWhereverTheyLie) {
    constexpr int64_t count = 60000; // many stretches of the order
    struct Case {
        const char* lying;
        bool (*hit)(int64_t size);
    };
    // In descending size the first rule yields 20000 hits spread evenly. The second puts its 2000
    // hits at the very end of the order. The third gives 60 hits, 1000 places apart: 59007, 58007
    // and so on down to 7.
    const Case cases[] = {
        {"spread", [](int64_t size) { return size % 3 == 0; }},
        {"near the end", [](int64_t size) { return size < 2000; }},
        {"far apart", [](int64_t size) { return size % 1000 == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lying);
        SnapshotBuilder builder;
        std::vector<std::pair<int64_t, int32_t>> hits; // (size, id)
        for (int64_t i = 0; i < count; ++i) {
            // 7919 shares no factor with 60000, so the sizes are a permutation of 0 to 59999:
            // entry 1 gets 7919 and entry 8 gets 63352 - 60000 = 3352. With no equal sizes, the
            // expected order needs no tie rule.
            const int64_t size = i * 7919 % count; // every size once, in another order than the entries
            builder.add("/data", c.hit(size) ? "hit.txt" : "miss.txt", false, size, 0, 0);
            if (c.hit(size)) hits.emplace_back(size, int32_t(i));
        }
        const IndexSnapshot snapshot = builder.build();
        // The order must be kept before the searches, or they could sort their matches directly
        // instead of walking it. It is descending to agree with the default direction, which the
        // options below leave unset.
        snapshot.order(SortColumn::size, false);
        // Sorting through reverse iterators puts the largest size first, as the search lists them.
        std::sort(hits.rbegin(), hits.rend());
        // 59 and 1999 stop one short of the 60 and 2000 hits of two cases, so the walk must go on
        // almost to the last hit. 5000 exceeds both, and the list then ends with the hits.
        for (int maxResults : {1, 59, 1999, 5000}) {
            SearchOptions options = query("hit");
            options.sortColumn = SortColumn::size;
            options.maxResults = maxResults;
            const auto result = run(snapshot, options);
            ASSERT_EQ(result.totalMatchedCount, int64_t(hits.size()));
            const size_t listed = std::min(hits.size(), size_t(maxResults));
            ASSERT_EQ(result.items.size(), listed) << "cap " << maxResults;
            for (size_t k = 0; k < listed; ++k)
                ASSERT_EQ(result.items[k].id, hits[k].second) << "cap " << maxResults << ", item " << k;
        }
    }
}

// The streamed names are ended by NULs: a query holding a NUL finds only the names that hold it.
TEST(SearchEngine, QueryHoldingANulFindsOnlyNamesHoldingIt) {
    // The length is passed along with the text because a string built from the bare literal would
    // end at the NUL. Every tenth of the 40 names holds one, which gives the 4 expected matches.
    SnapshotBuilder builder;
    for (int i = 0; i < 40; ++i)
        builder.add("/home/u", i % 10 == 0 ? std::string("a\0report", 8) : "report " + std::to_string(i));
    const IndexSnapshot snapshot = builder.build();
    // The last case is the telling one: "a\0report" ends in "t", and the NUL that ends it follows
    // in the stream. That pair of bytes is not part of a name, so the count must be 0.
    const std::pair<std::string, int64_t> cases[] = {
        {std::string(1, '\0'), 4}, {std::string("a\0r", 3), 4}, {std::string("t\0", 2), 0}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(run(snapshot, query(text)).totalMatchedCount, expected) << "length " << text.size();
}

// Plain words are found by streaming over the lower-cased names where they lie end to end. Names
// replaced or added by live batches lie elsewhere, a NUL inside a name (a damaged cache) must not
// shift the count, and hits dense enough to switch to testing entry by entry change nothing.
TEST(SearchEngine, StreamedWordsFindWhatEveryEntryTestFinds) {
    // "rep" occurs in seven of these eleven names, which makes its hits dense, and twice in
    // "rep\0report", which must still count as one entry. ".report" is hidden and must not be
    // listed.
    const std::string names[] = {"report.pdf",
                                 "Report 2024.PDF",
                                 std::string("a\0report", 8),
                                 std::string("rep\0report", 10),
                                 "\xC3\xA9t\xC3\xA9 report",
                                 "notes.txt",
                                 "zz",
                                 "REP",
                                 ".report",
                                 "img_0001.jpg",
                                 "A.\xCE\xA3"}; // "A.Σ": its extension "σ" is stored after "a.ς"
    std::mt19937 random(5);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    SnapshotBuilder builder;
    for (int i = 0; i < 9000; ++i)
        builder.add(i % 3 ? "/home/u" : "/home/u/Docs", names[pick(std::size(names))]);
    SnapshotData data = builder.build().mutableCopy();
    // Replaces every seventh entry, so entries whose names were stored later are scattered among
    // those whose names lie in the first run.
    for (size_t i = 0; i < data.entries.size(); i += 7) {
        FileEntry replaced = data.makeEntry(names[pick(std::size(names))], 0, 1, 0, 0, false, false);
        // The new entry takes over the id of the place it fills, because the comparison below is
        // made by id.
        replaced.id = data.entries[i].id;
        data.entries[i] = replaced;
    }
    for (int i = 0; i < 100; ++i) {
        FileEntry added = data.makeEntry(names[pick(std::size(names))], 0, 1, 0, 0, false, false);
        // The id is read from the size before the entry is appended, so it equals the position the
        // entry will have.
        added.id = static_cast<int32_t>(data.entries.size());
        data.entries.push_back(added);
    }
    const IndexSnapshot snapshot(std::move(data));
    for (const char* text : {"report", "rep", "pdf", "zz", "t\xC3\xA9 r", "nothing", "\xCF\x83"}) {
        SearchOptions options = query(text);
        // Well above the 9100 entries, so the cap cannot hide a difference.
        options.maxResults = 100000;
        // The expected ids come from a plain search in each lower-cased name, which looks past a
        // NUL because the name carries its length. The query texts must be written in lower case
        // for this to hold.
        std::vector<int32_t> expected;
        for (const FileEntry& entry : snapshot.entries())
            if (!entry.isHidden && entry.nameLower().find(text) != std::string_view::npos)
                expected.push_back(entry.id);
        std::vector<int32_t> listed = listedIDs(run(snapshot, options));
        // The search lists in its sort order and the loop collects in snapshot order, so both are
        // sorted by id. A sorted list, unlike a set, still reveals an entry listed twice.
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << text;
    }
}
