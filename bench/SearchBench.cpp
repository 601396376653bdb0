// vistrel-bench search ROOT QUERY...: indexes ROOT, then runs each query repeatedly through the name
// search and prints its median and best time, the total matches and the listed count.
#include "BenchCommand.h"

#include "Indexing/IndexSnapshot.h"
#include "Search/SearchEngine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vistrel::bench {

namespace {

constexpr std::string_view usage =
    "ROOT QUERY... [--runs N] [--print N] [--case] [--regex] [--full-path] [--hidden] [--category X] "
    "[--bucket X] [--date-field modified|created] [--sort COLUMN] [--ascending]";

struct Settings {
    std::string root;
    std::vector<std::string> queries;
    SearchOptions options;
    int runs = 21;
    size_t print = 0;
};

template <typename T, size_t N>
std::optional<T> named(std::string_view name, const std::array<T, N>& values, std::string_view (*nameOf)(T)) {
    for (T value : values)
        if (nameOf(value) == name) return value;
    return std::nullopt;
}

std::string_view categoryName(FileCategory category) {
    static constexpr std::string_view names[] = {"all",   "folders", "documents", "images", "videos",
                                                 "audio", "code",    "archives",  "other"};
    return names[static_cast<size_t>(category)];
}

std::string_view bucketName(DateDivisionBucket bucket) {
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
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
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
            const long number = std::strtol(std::string(*v).c_str(), nullptr, 10);
            if (number < 0 || (arg == "--runs" && number == 0)) return std::nullopt;
            if (arg == "--runs")
                settings.runs = static_cast<int>(number);
            else
                settings.print = static_cast<size_t>(number);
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
    if (positional.size() < 2) return std::nullopt;
    settings.root = positional.front();
    settings.queries.assign(positional.begin() + 1, positional.end());
    return settings;
}

// A plain recursive walk: enough to measure the search, without the indexer's skipping rules.
IndexSnapshot indexTree(const std::string& root) {
    namespace fs = std::filesystem;
    SnapshotData data{.names = NameStorage()};
    std::vector<std::string> folders{root};
    std::error_code error;
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        const int32_t parentID = data.appendParentPath(folder);
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string path = it->path().string();
            const std::string name = it->path().filename().string();
            struct statx st {};
            if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
                continue;
            const bool isDirectory = S_ISDIR(st.stx_mode);
            const int64_t modified = st.stx_mtime.tv_sec;
            const int64_t created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : modified;
            FileEntry entry = data.makeEntry(name, parentID, static_cast<int64_t>(st.stx_size), created,
                                             modified, isDirectory, isHiddenEntry(name, folder));
            entry.id = static_cast<int32_t>(data.entries.size());
            data.entries.push_back(entry);
            if (isDirectory) {
                ++data.totalFoldersCount;
                folders.push_back(path);
            } else {
                ++data.totalFilesCount;
                data.totalBytes += entry.size;
            }
        }
        error.clear();
    }
    return IndexSnapshot(std::move(data));
}

int run(const std::vector<std::string>& args) {
    const std::optional<Settings> settings = parseArguments(args);
    if (!settings) {
        std::fprintf(stderr, "usage: vistrel-bench search %s\n", usage.data());
        return 2;
    }
    const auto indexStart = std::chrono::steady_clock::now();
    const IndexSnapshot snapshot = indexTree(settings->root);
    const double indexSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - indexStart).count();
    std::printf("index: %zu entries in %.1f s\n", snapshot.entries().size(), indexSeconds);

    const SearchEngine engine;
    for (const std::string& query : settings->queries) {
        SearchOptions options = settings->options;
        options.query = query;
        std::vector<double> times;
        SearchExecutionResult result;
        for (int r = 0; r < settings->runs; ++r) {
            result = engine.search(snapshot, options);
            times.push_back(result.elapsedMs);
        }
        std::sort(times.begin(), times.end());
        std::printf("query \"%s\": median %.2f ms, best %.2f ms, matches %lld, listed %zu\n", query.c_str(),
                    times[times.size() / 2], times.front(), static_cast<long long>(result.totalMatchedCount),
                    result.items.size());
        for (size_t i = 0; i < std::min(settings->print, result.items.size()); ++i)
            std::printf("%s\n", result.items[i].fullPath().c_str());
    }
    return 0;
}

const Registration registration("search", std::string(usage), run);

} // namespace

} // namespace vistrel::bench
