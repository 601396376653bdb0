// vistrel-bench content ROOT TERM...: time of the direct reading of the content search (no metadata
// index) over the files under ROOT, and the candidate files read per second.
#include "BenchCommand.h"

#include "Indexing/IndexSnapshot.h"
#include "Search/ContentSearchEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace vistrel::bench {
namespace {

// The index to search, together with how many of its files the content search could read, counted
// in the same walk.
struct Tree {
    IndexSnapshot snapshot;
    size_t candidates = 0;
};

// The indexer's stand-in: every file under the root with its size and times.
Tree walk(const std::string& root) {
    SnapshotBuilder builder;
    size_t candidates = 0;
    const auto& readable = ContentSearchEngine::fallbackContentExtensions;
    std::error_code error;
    // The error_code forms report failures without throwing; an error while advancing ends the
    // walk, and the entries gathered so far are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        const std::string path = it->path().string();
        // lstat describes a symbolic link itself, not its target, so a link to a folder is
        // recorded as a non-directory. An entry that has vanished since it was listed is skipped.
        if (lstat(path.c_str(), &info) != 0) continue;
        const bool isDirectory = S_ISDIR(info.st_mode);
        const std::string name = it->path().filename().string();
        builder.add(it->path().parent_path().string(), name, isDirectory, info.st_size, info.st_ctime,
                    info.st_mtime);
        const std::string ext = extractExtension(name, isDirectory);
        // A candidate holds between 1 byte and 25 MiB (25 * 1024 * 1024 = 26,214,400) and has one
        // of the engine's fallback extensions, so empty files are left out.
        if (!isDirectory && info.st_size >= 1 && info.st_size <= 26'214'400 &&
            std::find(readable.begin(), readable.end(), ext) != readable.end())
            ++candidates;
    }
    return {builder.build(), candidates};
}

int runContentBench(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vistrel-bench content ROOT TERM...\n");
        return 2;
    }
    const Tree tree = walk(args[0]);
    const std::vector<std::string> terms(args.begin() + 1, args.end());
    // The rates below are worked out from at most 600 files: 10,000 candidates give 600, while 200
    // give 200.
    const size_t read = std::min<size_t>(tree.candidates, 600);
    std::printf("entries %zu, readable candidates %zu, read per search %zu, threads %u\n",
                tree.snapshot.entries().size(), tree.candidates, read, std::thread::hardware_concurrency());

    const ContentSearchEngine engine;
    constexpr int runs = 7;
    std::vector<double> times;
    size_t hits = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Each run repeats the same search on the same engine and snapshot. The hit count is
        // overwritten, so the one printed comes from the last run.
        hits = engine.findMatchingPaths(terms, {}, tree.snapshot, {}, SearchOptions{}, [] { return false; })
                   .size();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double first = times.front();
    // The sort leaves out the first run, which is reported separately because later runs can
    // profit from files the system has already cached.
    std::sort(times.begin() + 1, times.end());
    // With 7 runs, the warm ones occupy indexes 1 to 6 and this picks index 4, the upper of the
    // two middle values. Index 1 is then the fastest warm run.
    const double median = times[1 + (runs - 1) / 2];
    std::printf("hits %zu\n", hits);
    std::printf("first run   %8.1f ms  %8.0f files/s\n", first * 1e3, read / first);
    std::printf("median warm %8.1f ms  %8.0f files/s  (best %.1f ms)\n", median * 1e3, read / median,
                times[1] * 1e3);
    return 0;
}

const Registration registration("content", "ROOT TERM...", runContentBench);

} // namespace
} // namespace vistrel::bench
