// vistrel-bench search ROOT QUERY...: indexes ROOT (or loads a cache file), then runs each query
// repeatedly through the name search and prints its median and best time, the total matches and the
// listed count. Each median is also given as a ratio to the limit: a bare parallel memmem pass for
// "report" over every lower-cased name laid end to end, measured in the same run.
#include "BenchCommand.h"

#include "Indexing/IndexCache.h"
#include "Indexing/ParallelScan.h"
#include "Platform/UserDirectories.h"
#include "Search/SearchEngine.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace vistrel::bench {

namespace {

// Measures name searches over one index and relates them to the speed of a plain memory scan.
// parseArguments turns the command line into Settings, and loadIndex scans the root or reads the
// cache file. Before any query is timed, run makes the sort orders and measures the limit on the
// same snapshot, since each query's median is divided by that limit. The queries then run one
// after another with the same options, differing only in their text, and the resident bytes are
// printed again at the end to show what the searches added.
constexpr std::string_view usage =
    "ROOT QUERY... | --cache FILE QUERY... [--runs N] [--print N] [--case] [--regex] [--full-path] "
    "[--hidden] [--category X] "
    "[--bucket X] [--date-field modified|created] [--sort COLUMN] [--ascending]";

// What one command line asks for. Either root or cacheFile names the source of the index: root
// stays empty when a cache file is given. After a successful parse, queries holds at least one
// element and runs is at least 1, which the medians rely on.
struct Settings {
    std::string root;
    std::optional<std::string> cacheFile;
    std::vector<std::string> queries;
    SearchOptions options;
    int runs = 21;
    size_t print = 0;
};

// Finds the value whose name, as given by nameOf, equals the argument, by trying each value in
// turn. The match is exact and case-sensitive, and an unknown name gives nullopt. The same
// function thus defines both the spelling and the parsing of an option.
template <typename T, size_t N>
std::optional<T> named(std::string_view name, const std::array<T, N>& values, std::string_view (*nameOf)(T)) {
    for (T value : values)
        if (nameOf(value) == name) return value;
    return std::nullopt;
}

std::string_view categoryName(FileCategory category) {
    // Indexed by the enumerator's numeric value, so the texts must stay in the order of
    // FileCategory and a new category needs its text at the same position.
    static constexpr std::string_view names[] = {"all",   "folders", "documents", "images", "videos",
                                                 "audio", "code",    "archives",  "other"};
    return names[static_cast<size_t>(category)];
}

std::string_view bucketName(DateDivisionBucket bucket) {
    // As with the categories, the position in this table is the enumerator's value, so the two
    // must change together.
    static constexpr std::string_view names[] = {"all",        "today",    "yesterday", "last7Days",
                                                 "last30Days", "thisYear", "older"};
    return names[static_cast<size_t>(bucket)];
}

std::string_view fieldName(DateFieldMode mode) {
    return mode == DateFieldMode::created ? "created" : "modified";
}

std::optional<Settings> parseArguments(const std::vector<std::string>& args) {
    Settings settings;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read it again as an option or a query. At the end of the list it returns nullopt and
        // leaves i alone.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Cleared when an option's value is absent or not recognised, which rejects the whole
        // command line below. Plain switches and positional arguments leave it true.
        bool known = true;
        if (arg == "--case") {
            settings.options.caseSensitive = true;
        } else if (arg == "--regex") {
            settings.options.useRegex = true;
        } else if (arg == "--full-path") {
            settings.options.matchFullPath = true;
        } else if (arg == "--hidden") {
            settings.options.showHiddenFiles = true;
        } else if (arg == "--ascending") {
            settings.options.sortAscending = true;
        } else if (arg == "--runs" || arg == "--print") {
            const auto v = value();
            if (!v) return std::nullopt;
            // strtol gives 0 for text that does not start with a number. The next check therefore
            // refuses such text for --runs, while --print takes it as 0 and lists nothing.
            const long number = std::strtol(std::string(*v).c_str(), nullptr, 10);
            if (number < 0 || (arg == "--runs" && number == 0)) return std::nullopt;
            if (arg == "--runs")
                settings.runs = static_cast<int>(number);
            else
                settings.print = static_cast<size_t>(number);
        } else if (arg == "--cache") {
            const auto v = value();
            known = v.has_value();
            if (v) settings.cacheFile = std::string(*v);
        } else if (arg == "--category") {
            const auto v = value();
            const auto category = v ? named(*v, allFileCategories, categoryName) : std::nullopt;
            known = category.has_value();
            if (category) settings.options.category = *category;
        } else if (arg == "--bucket") {
            const auto v = value();
            const auto bucket = v ? named(*v, allDateBuckets, bucketName) : std::nullopt;
            known = bucket.has_value();
            if (bucket) settings.options.dateBucket = *bucket;
        } else if (arg == "--date-field") {
            const auto v = value();
            const auto mode = v ? named(*v, allDateFieldModes, fieldName) : std::nullopt;
            known = mode.has_value();
            if (mode) settings.options.dateFieldMode = *mode;
        } else if (arg == "--sort") {
            const auto v = value();
            const auto column = v ? sortColumnFromRaw(*v) : std::nullopt;
            known = column.has_value();
            if (column) settings.options.sortColumn = *column;
        } else {
            positional.push_back(arg);
        }
        if (!known) return std::nullopt;
    }
    // With a cache file every positional argument is a query; otherwise the first one is the root.
    // "/data report" gives root "/data" and one query, while "--cache FILE a b" gives two queries.
    // This is decided after the loop because --cache may come after the positional arguments.
    const size_t rootCount = settings.cacheFile ? 0 : 1;
    if (positional.size() < rootCount + 1) return std::nullopt;
    if (!settings.cacheFile) settings.root = positional.front();
    settings.queries.assign(positional.begin() + static_cast<std::ptrdiff_t>(rootCount), positional.end());
    return settings;
}

// The index the application would hold: the indexer's full scan of ROOT, or a cache file.
std::optional<IndexSnapshot> loadIndex(const Settings& settings) {
    // Only this path can give an empty result, when the cache cannot be read; a scan ends in a
    // snapshot. The error message in run relies on this when it dereferences cacheFile.
    if (settings.cacheFile) return readIndexCache(*settings.cacheFile);
    const std::atomic<bool> notCancelled = false;
    ParallelScan scan({settings.root}, false, platform::homeDirectory());
    scan.run(notCancelled, [] {});
    return scan.takeSnapshot();
}

// Every lower-cased name, each followed by a newline, in one block.
std::string namesEndToEnd(const IndexSnapshot& snapshot) {
    std::string names;
    size_t bytes = 0;
    // A first pass adds up the exact size, so that the block is allocated once and does not grow
    // while it is filled.
    for (const FileEntry& entry : snapshot.entries())
        bytes += entry.nameLower().size() + 1;
    names.reserve(bytes);
    for (const FileEntry& entry : snapshot.entries()) {
        names += entry.nameLower();
        // The separator keeps a match from spanning two names: without it, "re" followed by "port"
        // would count as a hit for "report".
        names += '\n';
    }
    return names;
}

// Counts the occurrences of `needle` in eight chunks on the workers, as the search splits its work.
size_t parallelMemmemCount(std::string_view haystack, std::string_view needle) {
    constexpr size_t chunks = 8;
    std::array<size_t, chunks> counts{};
    // Rounded up, so that eight chunks cover the whole text. 100 bytes give chunks of 13, the last
    // one starting at 91 and cut off at 100.
    const size_t size = (haystack.size() + chunks - 1) / chunks;
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, chunks, 1),
        [&](const tbb::blocked_range<size_t>& range) {
            for (size_t c = range.begin(); c != range.end(); ++c) {
                // Clamped because rounding up can place later chunks past the end. With 10 bytes
                // the chunk size is 2, so chunks 5 to 7 all begin at 10 and find nothing.
                const size_t begin = std::min(c * size, haystack.size());
                // Overlap by the needle so that no occurrence is lost at a chunk's end.
                const size_t end = std::min(begin + size + needle.size() - 1, haystack.size());
                const char* at = haystack.data() + begin;
                const char* stop = haystack.data() + end;
                size_t found = 0;
                while (needle.size() <= size_t(stop - at)) {
                    const void* hit = memmem(at, size_t(stop - at), needle.data(), needle.size());
                    if (hit == nullptr) break;
                    ++found;
                    // Moves on by one byte, not by the needle's length, so overlapping occurrences
                    // count too: "aa" is found twice in "aaa".
                    at = static_cast<const char*>(hit) + 1;
                }
                // Each chunk writes its own slot, once, after counting in a local variable. The
                // tasks therefore need no lock or atomic, and the sum is taken after parallel_for
                // has returned.
                counts[c] = found;
            }
        },
        tbb::simple_partitioner());
    size_t total = 0;
    for (size_t count : counts)
        total += count;
    return total;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. For an
// even count it gives the upper of the two middle values: index 2 of 4.
double medianMs(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The limit: the median of a bare pass for "report" over the names.
double measureLimit(const IndexSnapshot& snapshot, int runs) {
    // Built before the clock starts, so the limit covers the search through memory and not the
    // copying of the names.
    const std::string names = namesEndToEnd(snapshot);
    std::vector<double> times;
    size_t found = 0;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        found = parallelMemmemCount(names, "report");
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double limit = medianMs(times);
    std::printf("limit: memmem pass over %.1f MB of names: median %.2f ms (%zu hits of \"report\")\n",
                double(names.size()) / 1e6, limit, found);
    return limit;
}

int run(const std::vector<std::string>& args) {
    const std::optional<Settings> settings = parseArguments(args);
    if (!settings) {
        // Printing through data() with %s needs a terminating NUL, which usage has because it
        // views a whole string literal.
        std::fprintf(stderr, "usage: vistrel-bench search %s\n", usage.data());
        return 2;
    }
    const auto indexStart = std::chrono::steady_clock::now();
    const std::optional<IndexSnapshot> index = loadIndex(*settings);
    if (!index) {
        std::fprintf(stderr, "cannot read the cache file %s\n", settings->cacheFile->c_str());
        return 1;
    }
    const IndexSnapshot& snapshot = *index;
    const double indexSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - indexStart).count();
    // At least 1, so that the per-entry figures of an empty index do not divide by zero.
    const double entries = double(std::max<size_t>(snapshot.entries().size(), 1));
    std::printf("index: %zu entries in %.1f s, %.1f resident bytes per entry\n", snapshot.entries().size(),
                indexSeconds, double(snapshot.residentBytes()) / entries);
    // The orders the searches below use are made here, once, as the indexer makes the default one.
    const auto orderStart = std::chrono::steady_clock::now();
    snapshot.order(settings->options.sortColumn, settings->options.sortAscending);
    const double orderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - orderStart).count();
    const double withOneOrder = double(snapshot.residentBytes()) / entries;
    // Makes orders for the first two other columns, to show what each kept order adds to the
    // memory. The counter moves only for columns other than the chosen one, so the third of them
    // fails the test against 2.
    int more = 0;
    for (SortColumn column : allSortColumns)
        if (column != settings->options.sortColumn && more++ < 2) snapshot.order(column, true);
    const double withThreeOrders = double(snapshot.residentBytes()) / entries;
    std::printf("kept order of %s made in %.0f ms; resident bytes per entry with it %.1f, with two more %.1f\n",
                std::string(rawValue(settings->options.sortColumn)).c_str(), orderMs, withOneOrder,
                withThreeOrders);
    std::printf("lower-cased names lie end to end in %zu stretches\n", snapshot.lowerNameRuns()->size());
    // At least 21 passes even when --runs asks for fewer, because every query's ratio depends on
    // this one figure.
    const double limit = measureLimit(snapshot, std::max(settings->runs, 21));
    const SearchEngine engine;
    for (const std::string& query : settings->queries) {
        SearchOptions options = settings->options;
        options.query = query;
        std::vector<double> times;
        // The runs follow one another as the limit's do. Freeing a list of 5,000 results between two
        // runs takes long enough for the worker threads to fall asleep, and the next run would time
        // their waking, which the limit never pays. So the lists are freed a batch at a time.
        constexpr size_t keptLists = 32;
        std::vector<SearchExecutionResult> results;
        results.reserve(keptLists);
        for (int r = 0; r < settings->runs; ++r) {
            // Frees all lists but the newest. With 40 runs this happens once, before the 33rd
            // search, and drops 31 lists; with the default 21 it does not happen.
            if (results.size() == keptLists) results.erase(results.begin(), results.end() - 1);
            results.push_back(engine.search(snapshot, options));
            // The time is the one the engine reports for its search, so storing the result and
            // freeing old lists stay out of it.
            times.push_back(results.back().elapsedMs);
        }
        // The counts and listed rows come from the last run. It exists because at least one run is
        // made and the batch freeing spares the newest list.
        const SearchExecutionResult& result = results.back();
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf(
            "query \"%s\": median %.2f ms (%.2fx the limit), best %.2f ms, matches %lld, listed %zu\n",
            query.c_str(), median, median / limit, times.front(),
            static_cast<long long>(result.totalMatchedCount), result.items.size());
        for (size_t i = 0; i < std::min(settings->print, result.items.size()); ++i)
            std::printf("%s\n", result.items[i].fullPath().c_str());
    }
    std::printf("resident bytes per entry after the queries: %.1f (with the orders and columns they made)\n",
                double(snapshot.residentBytes()) / entries);
    return 0;
}

const Registration registration("search", std::string(usage), run);

} // namespace

} // namespace vistrel::bench
