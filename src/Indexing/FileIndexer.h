// The service that owns the file index: the current snapshot and its parent lookup, the full
// scans, the live updates from the event monitor, the periodic rescan and the cache file. Every
// new snapshot reaches the application through one update callback.
#pragma once

#include "Indexing/FSEventsMonitor.h"
#include "Indexing/IndexCache.h"
#include "Indexing/IndexSnapshot.h"
#include "Indexing/ParentLookup.h"
#include "Indexing/RepeatingTimer.h"
#include "Indexing/SerialQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class FileIndexer {
  public:
    // Called with the snapshot just made current, whether a first scan is still filling it, and
    // the seconds since that scan began (0.05 for a cached snapshot, 0 for a live update). Runs
    // on the indexer's threads (or the caller of start), never under the indexer's lock.
    using SnapshotCallback =
        std::function<void(const IndexSnapshot& snapshot, bool isIndexing, double seconds)>;

    static constexpr std::chrono::seconds rescanInterval{300};
    static constexpr std::chrono::seconds liveCacheSaveInterval{20};
    // After a cached index was published, the start's full scan waits this long, so that the
    // window's first paint does not compete with it for the processors and the disk.
    static constexpr std::chrono::milliseconds scanDelayAfterCache{1000};

    // cacheFile: where the cache lives; none means no cache (the rest works). readCache: how the
    // start reads it (the cache may have been read ahead).
    explicit FileIndexer(std::optional<std::string> cacheFile, IndexCacheReader readCache = readIndexCache);
    // Stops the monitor and the timer and waits for background work, which then does nothing more.
    ~FileIndexer();
    FileIndexer(const FileIndexer&) = delete;
    FileIndexer& operator=(const FileIndexer&) = delete;

    // Set once, before start.
    void setOnSnapshotUpdated(SnapshotCallback callback);
    // Publishes the cached index (unless forceRescan) before returning, then watches the roots,
    // starts the periodic rescan and a full scan (after scanDelayAfterCache when the cache was used).
    void start(const std::vector<std::string>& roots, bool forceRescan);
    // Starts a full scan of the roots unless one is running; either way the roots are the ones the
    // next scan uses. The watched folders do not change.
    void rescanAll(const std::vector<std::string>& roots);
    IndexSnapshot currentSnapshot() const;
    void setIncludeSystemLibraryAndNodeModules(bool include);
    bool includeSystemLibraryAndNodeModules() const;

    // Applies one batch of changed paths (the event monitor's handler). The new snapshot is built
    // outside the lock and swapped in under it, so readers never wait for a batch. A batch that
    // arrives during a full scan, or whose base snapshot was replaced meanwhile, is dropped.
    void handleFileSystemEvents(const std::vector<std::string>& paths);

  private:
    void startFSEvents(const std::vector<std::string>& roots);
    void startPeriodicRefreshTimer();
    void queueFullScan(const std::vector<std::string>& roots, std::chrono::milliseconds delay);
    void performFullScan(const std::vector<std::string>& roots, bool includeDeep, bool hadEntries);
    void publish(const IndexSnapshot& snapshot, bool isIndexing, double seconds) const;
    // Callers hold the lock.
    void storeSnapshotLocked(IndexSnapshot snapshot);
    std::optional<IndexSnapshot> loadCache() const;
    void saveCache(const IndexSnapshot& snapshot);

    const std::optional<std::string> cacheFile_;
    const IndexCacheReader readCache_;
    SnapshotCallback onSnapshotUpdated_;
    std::atomic<bool> stopping_ = false;

    // One live batch at a time, whoever calls; held for a whole batch, never by readers, and taken
    // before lock_ when both are.
    std::mutex liveBatchLock_;
    mutable std::mutex lock_; // guards the members below, up to the queues
    IndexSnapshot snapshot_;
    uint64_t snapshotGeneration_ = 0; // raised whenever snapshot_ is replaced
    // Scans and cache loads replace the pointer; only live batches (one at a time: the monitor's
    // queue or a direct caller, each under liveBatchLock_), change the lookup it points to, outside lock_.
    std::shared_ptr<ParentLookup> parentPathToID_ = std::make_shared<ParentLookup>();
    std::vector<std::string> currentWatchedRoots_;
    std::optional<std::chrono::steady_clock::time_point> lastCacheSaveTime_;
    bool isScanning_ = false;
    bool includeDeep_ = false;

    // Destroyed first (in reverse order), while the state above still exists.
    SerialQueue cacheQueue_;
    SerialQueue scanQueue_;
    std::unique_ptr<RepeatingTimer> periodicTimer_;
    std::unique_ptr<FSEventsMonitor> fsMonitor_;
};

} // namespace vistrel
