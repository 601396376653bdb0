// vistrel-bench scan ROOT: the full scan against a bare parallel getdents64+statx walk of the
// same tree that builds nothing, and the memory of the resulting snapshot.
#include "BenchCommand.h"

#include "Indexing/FolderReader.h"
#include "Indexing/ParallelScan.h"
#include "Indexing/ScanRules.h"
#include "Platform/UserDirectories.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace vistrel::bench {

namespace {

// Times a bare walk of a tree against the full scan of it, then breaks the snapshot's memory down
// per entry. After one untimed walk, each round times bareWalk and then a ParallelScan, keeping
// the best time of each and the ratio of the pair. The last round's snapshot supplies the entry
// count and the byte figures. The threads of bareWalk share a stack of folders and a count of busy
// workers under one mutex, and add their own entry counts to an atomic total as they finish.
constexpr int rounds = 7;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The kernel's share: the same folders read by the same number of workers, nothing kept.
size_t bareWalk(const std::string& root, const std::string& home) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::string, bool>> stack{{root, true}};
    // Workers that hold a folder and may still push subfolders. An empty stack alone does not end
    // the walk: it is over when the stack is empty and this is 0.
    unsigned active = 0;
    std::atomic<size_t> entries = 0;
    auto worker = [&] {
        FolderReader reader;
        std::vector<std::pair<std::string, bool>> subfolders;
        size_t seen = 0;
        while (true) {
            std::pair<std::string, bool> folder;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !stack.empty() || active == 0; });
                if (stack.empty()) break;
                folder = std::move(stack.back());
                stack.pop_back();
                // Raised under the same lock as the pop. Otherwise another worker could find the
                // stack empty and nobody active, and leave while this folder's subfolders are
                // still to come.
                ++active;
            }
            // Runs without the lock, so that folders are read in parallel. Subfolders gather in
            // the worker's own vector and are pushed together afterwards, which takes the mutex
            // once per folder read instead of once per child.
            reader.read(folder.first, folder.second, [&](const FolderChild& child) {
                if (isSkippedName(child.name)) return;
                ++seen;
                // A directory that is not to be entered has already been counted as an entry; only
                // its contents are left out.
                if (child.isDirectory && !shouldSkipDirectory(child.name, folder.first, false, home))
                    subfolders.push_back({folder.first + "/" + std::string(child.name), false});
            });
            bool wake = !subfolders.empty();
            {
                std::lock_guard lock(mutex);
                for (auto& s : subfolders)
                    stack.push_back(std::move(s));
                --active;
                // The last folder may have no subfolders, and the sleeping workers must still be
                // woken to see that the walk is over. For a root without subfolders, active goes
                // from 1 to 0 with an empty stack, so wake becomes true.
                wake = wake || (active == 0 && stack.empty());
            }
            subfolders.clear();
            if (wake) changed.notify_all();
        }
        entries += seen;
        changed.notify_all();
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < ParallelScan::workerCount(); ++i)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    return entries;
}

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const std::string& root = args[0];
    const std::string home = platform::homeDirectory();
    const std::atomic<bool> notCancelled = false;

    bareWalk(root, home); // warms the caches
    double bestBare = 1e9, bestScan = 1e9;
    std::vector<double> ratios; // per round, so that a change of machine load between rounds cancels out
    size_t bareEntries = 0;
    IndexSnapshot snapshot;
    for (int i = 0; i < rounds; ++i) {
        snapshot = IndexSnapshot(); // the previous round's index is released outside the timings
        auto start = std::chrono::steady_clock::now();
        bareEntries = bareWalk(root, home);

        const double bare = secondsSince(start);
        bestBare = std::min(bestBare, bare);

        start = std::chrono::steady_clock::now();
        // The timed span covers constructing the scan, running it and taking the snapshot. The
        // scan object is destroyed at the end of the round, after the clock has been read.
        ParallelScan scan({root}, false, home);
        scan.run(notCancelled, [] {});
        snapshot = scan.takeSnapshot();
        const double scanned = secondsSince(start);
        bestScan = std::min(bestScan, scanned);
        ratios.push_back(scanned / bare);
    }

    size_t nameBytes = 0;
    // A name whose lower-case form shares its pointer is stored once and counted once; otherwise
    // the lengths of both forms are added.
    for (const auto& entry : snapshot.entries())
        nameBytes += entry.nameLen + (entry.nameLowerPtr == entry.namePtr ? 0 : entry.nameLowerLen);
    size_t pathBytes = 0;
    for (size_t i = 0; i < snapshot.parentPaths().size(); ++i)
        pathBytes += snapshot.parentPaths()[i].size() + snapshot.parentPathsLower()[i].size();
    const double count = double(snapshot.entries().size());
    std::printf("workers            %u\n", ParallelScan::workerCount());
    std::printf("entries            %zu (bare walk saw %zu)\n", snapshot.entries().size(), bareEntries);
    std::printf("scan seconds       %.3f (best of %d)\n", bestScan, rounds);
    std::printf("entries/s          %.0f\n", count / bestScan);
    std::printf("bare walk seconds  %.3f\n", bestBare);
    // Sorted for the median: with 7 rounds, index 3 is the fourth smallest ratio.
    std::sort(ratios.begin(), ratios.end());
    std::printf("scan / bare walk   %.2f (best against best), %.2f (median of the rounds)\n", bestScan / bestBare,
                ratios[ratios.size() / 2]);
    std::printf("resident bytes     %.1f per entry (%zu total)\n", double(snapshot.residentBytes()) / count,
                snapshot.residentBytes());
    std::printf("  of which names   %.1f per entry stored (lower-case form with its NUL, name where it differs)\n",
                double(nameBytes) / count);
    std::printf("  parent paths     %.1f per entry (%zu folders, both forms)\n", double(pathBytes) / count,
                snapshot.parentPaths().size());
    return 0;
}

Registration registration("scan", "ROOT", run);

} // namespace

} // namespace vistrel::bench
