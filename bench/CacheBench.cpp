// vistrel-bench cache ROOT [--keep FILE]: writes the scanned index of ROOT to a cache file and loads
// it back into a searchable snapshot. With --keep the file stays at FILE, for `search --cache FILE`.
#include "BenchCommand.h"

#include "Indexing/IndexCache.h"
#include "Indexing/ParallelScan.h"
#include "Platform/UserDirectories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace vistrel::bench {

namespace {

// The cache is written and loaded this many times, and the fastest of each is reported, so a round
// slowed by other work on the machine does not count.
constexpr int rounds = 5;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int run(const std::vector<std::string>& args) {
    const bool keep = args.size() == 3 && args[1] == "--keep";
    // Accepts ROOT alone or exactly ROOT --keep FILE; anything else, such as --keep without a
    // file, ends with status 2 before any scan.
    if (args.size() != 1 && !keep) return 2;
    // Stays false throughout, so nothing here cancels the scan before its snapshot is taken.
    const std::atomic<bool> notCancelled = false;
    ParallelScan scan({args[0]}, false, platform::homeDirectory());
    scan.run(notCancelled, [] {});
    const IndexSnapshot snapshot = scan.takeSnapshot();

    // The process id in the temporary name keeps two benchmarks running at once from writing the
    // same file.
    const std::string path = keep ? args[2]
                                  : (std::filesystem::temp_directory_path() /
                                     ("vistrel-bench-" + std::to_string(getpid()) + ".cache"))
                                        .string();
    // Start far above any real duration, so the first round's time replaces them.
    double bestWrite = 1e9, bestLoad = 1e9;
    size_t loadedEntries = 0;
    size_t loadedResident = 0;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (!writeIndexCache(snapshot, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        bestWrite = std::min(bestWrite, secondsSince(start));

        start = std::chrono::steady_clock::now();
        const auto loaded = readIndexCache(path);
        bestLoad = std::min(bestLoad, secondsSince(start));
        // A load that yields nothing counts as zero entries, which the comparison at the end turns
        // into a failing status for a non-empty index.
        loadedEntries = loaded ? loaded->entries().size() : 0;
        loadedResident = loaded ? loaded->residentBytes() : 0;
    }
    // The size has to be taken before the temporary file is removed on the next line.
    struct stat facts {};
    stat(path.c_str(), &facts);
    if (!keep) std::filesystem::remove(path);

    std::printf("entries            %zu (loaded %zu)\n", snapshot.entries().size(), loadedEntries);
    std::printf("write seconds      %.3f (encode, write, fsync, rename; best of %d)\n", bestWrite, rounds);
    std::printf("file size          %lld bytes (%.1f per entry)\n", static_cast<long long>(facts.st_size),
                double(facts.st_size) / double(snapshot.entries().size()));
    std::printf("load seconds       %.3f (read, check, lower-case, build; best of %d)\n", bestLoad, rounds);
    std::printf("resident bytes     %.1f per entry loaded (%.1f scanned)\n",
                double(loadedResident) / double(loadedEntries),
                double(snapshot.residentBytes()) / double(snapshot.entries().size()));
    return loadedEntries == snapshot.entries().size() ? 0 : 1;
}

// Constructed during static initialisation, which enters the command in the map before main runs.
// The name is the key: a second registration of "cache" would replace this one.
Registration registration("cache", "ROOT [--keep FILE]", run);

} // namespace

} // namespace vistrel::bench
