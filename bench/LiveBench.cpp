// vistrel-bench live ROOT: creates 1,000 files in indexed folders in one burst and measures the
// time until the indexer has published a snapshot that holds all of them.
#include "BenchCommand.h"

#include "Indexing/FileIndexer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vistrel::bench {

namespace {

constexpr int burst = 1000;
// 1,000 files over 50 targets puts 20 in each.
constexpr int folders = 50;
constexpr const char* prefix = "vistrel-live-bench-";

// Recognises the files by name alone, in whichever folder they are; each comparison adds 0 or 1.
size_t countBenchFiles(const IndexSnapshot& snapshot) {
    size_t count = 0;
    for (const auto& entry : snapshot.entries())
        count += entry.name().starts_with(prefix);
    return count;
}

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    // Guards the four variables below, which the callback writes while this function waits on
    // them.
    std::mutex mutex;
    std::condition_variable published;
    bool scanned = false;
    size_t benchFiles = 0;
    std::chrono::steady_clock::time_point completeAt;
    int batches = 0;

    FileIndexer indexer(std::nullopt);
    indexer.setOnSnapshotUpdated([&](const IndexSnapshot& snapshot, bool isIndexing, double seconds) {
        // Counted before the lock is taken, so going through every entry does not hold up the
        // waiting thread.
        const size_t count = countBenchFiles(snapshot);
        std::lock_guard lock(mutex);
        // A finished scan is told from a live batch by the seconds: non-zero with indexing over
        // marks the scan, and exactly zero counts as a batch.
        if (!isIndexing && seconds != 0) scanned = true;
        if (seconds == 0) ++batches;
        // Stamped only when the count crosses the threshold: going from 990 to 1,000 sets the
        // time, and a later snapshot still holding 1,000 does not move it.
        if (count >= burst && benchFiles < burst) completeAt = std::chrono::steady_clock::now();
        benchFiles = count;
        published.notify_all();
    });
    // The callback is in place before the start, so the scan's own snapshot cannot be missed.
    indexer.start({args[0]}, true);
    {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping, so a scan that finished earlier does not leave
        // this waiting.
        published.wait(lock, [&] { return scanned; });
    }
    // The monitor sets its watches (one per folder) while the scan runs; give it time to finish.
    std::this_thread::sleep_for(std::chrono::seconds(6));

    const auto snapshot = indexer.currentSnapshot();
    std::vector<std::string> targets;
    const auto& paths = snapshot.parentPaths();
    // Spreads the targets evenly over the list: with 500 paths, i = 1 picks index 10 and i = 49
    // picks 490. With fewer than 50 paths, some folders are picked more than once.
    for (int i = 0; i < folders; ++i)
        targets.push_back(paths[paths.size() * size_t(i) / folders]);

    std::vector<std::string> created;
    {
        std::lock_guard lock(mutex);
        // Drops the batches published before the burst, so that only later ones are reported.
        batches = 0;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < burst; ++i) {
        // Files 0, 50, 100 and so on share the first target. The running number keeps the names
        // distinct even where targets repeat.
        created.push_back(targets[size_t(i % folders)] + "/" + prefix + std::to_string(i) + ".txt");
        ::close(::open(created.back().c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    const auto createdAt = std::chrono::steady_clock::now();
    bool complete = false;
    int burstBatches = 0;
    {
        std::unique_lock lock(mutex);
        // Gives false if the files are still not all seen after 30 s. The batch count is copied
        // under the same lock, before the repeated batch below can add to it.
        complete = published.wait_for(lock, std::chrono::seconds(30), [&] { return benchFiles >= burst; });
        burstBatches = batches;
    }
    // The indexer's own share: the same batch applied again, directly.
    const auto applyStart = std::chrono::steady_clock::now();
    // Has to come before the files are deleted, so that the paths still exist when they are
    // examined.
    indexer.handleFileSystemEvents(created);
    const auto appliedAt = std::chrono::steady_clock::now();
    // Cleans up before the check for completeness, so a burst that timed out leaves no files
    // behind either.
    for (const auto& path : created)
        ::unlink(path.c_str());
    if (!complete) {
        std::printf("the burst was not complete after 30 s (%zu of %d seen)\n", benchFiles, burst);
        return 1;
    }
    using Seconds = std::chrono::duration<double>;
    std::printf("index entries      %zu\n", snapshot.entries().size());
    std::printf("burst              %d files in %d folders, created in %.3f s\n", burst, folders,
                Seconds(createdAt - start).count());
    std::printf("published after    %.3f s from the burst's start (%d live batches)\n",
                Seconds(completeAt - start).count(), burstBatches);
    std::printf("batch of %d paths  applied in %.3f s (copy, examine, publish)\n", burst,
                Seconds(appliedAt - applyStart).count());
    return 0;
}

Registration registration("live", "ROOT", run);

} // namespace

} // namespace vistrel::bench
