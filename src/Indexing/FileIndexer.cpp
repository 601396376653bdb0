/*
 * Brings snapshots from three sources, the cache, full scans and live batches, into one current
 * index. Each is stored under lock_ and then published outside it. isScanning_ keeps the sources
 * apart: it is set when a scan is queued and cleared when its result is stored, and live batches
 * are dropped in between. A live batch works on a copy and commits only if snapshotGeneration_ has
 * not moved since it read its base. Cache writes run on a queue of their own, after publishing.
 */
#include "Indexing/FileIndexer.h"

#include "Indexing/BackgroundPriority.h"
#include "Indexing/EntryOrder.h"
#include "Indexing/IndexCache.h"
#include "Indexing/LiveUpdates.h"
#include "Indexing/ParallelScan.h"
#include "Indexing/ScanRules.h"
#include "Platform/UserDirectories.h"

#include <utility>

namespace vistrel {

namespace {

constexpr double cachedSnapshotSeconds = 0.05;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

FileIndexer::FileIndexer(std::optional<std::string> cacheFile, IndexCacheReader readCache)
    : cacheFile_(std::move(cacheFile)), readCache_(std::move(readCache)) {}

FileIndexer::~FileIndexer() {
    // Set before anything is torn down, so that a last batch or timer tick that checks it does no
    // work. The monitor and the timer go first because their callbacks use this object.
    stopping_ = true;
    fsMonitor_.reset();
    periodicTimer_.reset();
    // The queues end next: a running scan stops after its current folders, pending work returns
    // at once, and cache writes already asked for still finish.
}

void FileIndexer::setOnSnapshotUpdated(SnapshotCallback callback) {
    onSnapshotUpdated_ = std::move(callback);
}

void FileIndexer::start(const std::vector<std::string>& roots, bool forceRescan) {
    {
        std::lock_guard guard(lock_);
        currentWatchedRoots_ = roots;
    }
    bool usedCache = false;
    if (!forceRescan) {
        if (auto cached = loadCache()) {
            usedCache = true;
            // No parent lookup for the cached index: live changes wait for the scan that always
            // follows, and that scan brings its own lookup.
            {
                std::lock_guard guard(lock_);
                storeSnapshotLocked(*cached);
            }
            publish(*cached, false, cachedSnapshotSeconds);
            // Done on the queue so that start does not wait for it; the copied snapshot is the one
            // just published.
            cacheQueue_.async([cached = *cached] { cached.prepareForSearch(); });
        }
    }
    startFSEvents(roots);
    startPeriodicRefreshTimer();
    queueFullScan(roots, usedCache ? scanDelayAfterCache : std::chrono::milliseconds(0));
}

void FileIndexer::rescanAll(const std::vector<std::string>& roots) {
    queueFullScan(roots, std::chrono::milliseconds(0));
}

void FileIndexer::queueFullScan(const std::vector<std::string>& roots, std::chrono::milliseconds delay) {
    {
        std::lock_guard guard(lock_);
        // Stored even when a scan is already running, or the request's roots would be lost with
        // the early return.
        currentWatchedRoots_ = roots;
        if (isScanning_) return;
        // Set on queueing, not when the scan begins. During the 1000 ms wait after a cached start,
        // further requests therefore add no second scan, and live batches are already dropped.
        isScanning_ = true;
    }
    // The roots and the deep-folder switch are read when the scan begins, so requests made while
    // it waited still count.
    scanQueue_.asyncAfter(delay, [this] {
        if (stopping_) return;
        std::vector<std::string> scanRoots;
        bool includeDeep = false;
        bool hadEntries = false;
        {
            std::lock_guard guard(lock_);
            scanRoots = currentWatchedRoots_;
            includeDeep = includeDeep_;
            hadEntries = !snapshot_.isEmpty();
        }
        performFullScan(scanRoots, includeDeep, hadEntries);
    });
}

IndexSnapshot FileIndexer::currentSnapshot() const {
    std::lock_guard guard(lock_);
    return snapshot_;
}

// Takes effect with the next scan to begin and the next live batch. The monitor's folder filter
// keeps the value it was given at start.
void FileIndexer::setIncludeSystemLibraryAndNodeModules(bool include) {
    std::lock_guard guard(lock_);
    includeDeep_ = include;
}

bool FileIndexer::includeSystemLibraryAndNodeModules() const {
    std::lock_guard guard(lock_);
    return includeDeep_;
}

void FileIndexer::startFSEvents(const std::vector<std::string>& roots) {
    const bool includeDeep = includeSystemLibraryAndNodeModules();
    // The filter holds its own copies of the switch and the home path, because it runs on the
    // monitor's thread without the lock.
    auto watchFolder = [includeDeep, home = platform::homeDirectory()](std::string_view name,
                                                                       std::string_view parent) {
        return !isSkippedName(name) && !shouldSkipDirectory(name, parent, includeDeep, home);
    };
    auto handler = [this](const std::vector<std::string>& paths) {
        if (!stopping_) handleFileSystemEvents(paths);
    };
    // The assignment destroys an earlier monitor, which finishes its batch and joins its thread,
    // before the new one is started.
    fsMonitor_ = std::make_unique<FSEventsMonitor>(std::move(handler), std::move(watchFolder));
    fsMonitor_->start(roots);
}

void FileIndexer::startPeriodicRefreshTimer() {
    periodicTimer_ = std::make_unique<RepeatingTimer>(rescanInterval, [this] {
        std::vector<std::string> roots;
        {
            // Copied in a scope of its own: rescanAll takes lock_ again, and the mutex is not
            // recursive.
            std::lock_guard guard(lock_);
            roots = currentWatchedRoots_;
        }
        if (!roots.empty() && !stopping_) rescanAll(roots);
    });
}

void FileIndexer::performFullScan(const std::vector<std::string>& roots, bool includeDeep, bool hadEntries) {
    const auto start = std::chrono::steady_clock::now();
    ParallelScan scan(roots, includeDeep, platform::homeDirectory());
    auto lastProgress = start;
    scan.run(stopping_, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (stopping_ || !progressSnapshotDue(hadEntries, scan.entryCount(),
                                              std::chrono::duration<double>(now - lastProgress).count()))
            return;
        lastProgress = now;
        // A partial snapshot becomes current without a matching parent lookup. That holds because
        // isScanning_ stays set until the end, so no live batch pairs it with the old lookup.
        const IndexSnapshot partial = scan.snapshot();
        {
            std::lock_guard guard(lock_);
            storeSnapshotLocked(partial);
        }
        publish(partial, true, secondsSince(start));
    });
    // A scan cut short is neither stored nor saved, so the cache file keeps its last complete
    // index.
    if (stopping_) return;
    const IndexSnapshot final = scan.takeSnapshot();
    // Made before the new index is published, so that no keystroke waits for them.
    final.prepareForSearch(currentSnapshot());
    auto lookup = std::make_shared<ParentLookup>(scan.takeLookup());
    {
        std::lock_guard guard(lock_);
        // Snapshot, lookup and flag change under one hold of the lock. The next live batch then
        // finds a lookup whose parent positions belong to the snapshot it copies.
        storeSnapshotLocked(final);
        parentPathToID_ = std::move(lookup);
        isScanning_ = false;
    }
    publish(final, false, secondsSince(start));
    saveCache(final);
}

void FileIndexer::handleFileSystemEvents(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    std::lock_guard batchGuard(liveBatchLock_);
    const std::string home = platform::homeDirectory();
    IndexSnapshot base;
    uint64_t baseGeneration = 0;
    std::shared_ptr<ParentLookup> lookup;
    bool includeDeep = false;
    {
        std::lock_guard guard(lock_);
        if (isScanning_) return; // the running scan's result replaces the index anyway
        base = snapshot_;
        baseGeneration = snapshotGeneration_;
        lookup = parentPathToID_;
        includeDeep = includeDeep_;
    }
    const std::vector<std::string> examined = pathsToExamine(paths, includeDeep, home);
    if (examined.empty()) return;
    SnapshotData working = base.mutableCopy();
    // Parents added by this batch sit from this position on. The snapshot is edited as a copy but
    // the lookup in place, so an abandoned batch must take its additions back, or later batches
    // would find positions the index does not have. With 10 parents known and 2 added, positions
    // 10 and 11 are undone.
    const size_t knownParents = working.parentPaths.size();
    LiveEdit edit;
    const bool changed = applyChangedPaths(examined, working, *lookup, &edit);
    auto forgetNewParents = [&] {
        for (size_t i = knownParents; i < working.parentPaths.size(); ++i)
            if (const auto known = lookup->find(std::as_const(working.parentPaths)[i].view());
                known != lookup->end())
                lookup->erase(known);
    };
    if (!changed) {
        forgetNewParents();
        return;
    }
    working.indexedAt = currentTimeSeconds();
    // `base` keeps the previous index alive until after the lock, so it is never freed under it.
    IndexSnapshot updated(std::move(working));
    // The edit describes the step from base to this snapshot, so orders and columns can be carried
    // over from base rather than built anew.
    updated.inheritOrders(base, edit);
    updated.lowerNameRuns(); // here, not in the first keystroke's search
    updated.inheritColumns(base, edit);
    bool cacheDue = false;
    {
        std::lock_guard guard(lock_);
        // A scan or a cache load that replaced the index meanwhile wins; its lookup is a new one.
        if (isScanning_ || snapshotGeneration_ != baseGeneration) {
            // Needed even when the result is discarded for a scan that is only queued, as this
            // lookup stays current until that scan ends.
            forgetNewParents();
            return;
        }
        storeSnapshotLocked(updated);
        const auto now = std::chrono::steady_clock::now();
        // The first batch saves at once, later ones when 20 s have passed since the last live
        // save: batches at 0, 5, 19 and 21 s save at 0 and 21. A skipped change is written with
        // the next save.
        if (!lastCacheSaveTime_ || now - *lastCacheSaveTime_ >= liveCacheSaveInterval) {
            lastCacheSaveTime_ = now;
            cacheDue = true;
        }
    }
    publish(updated, false, 0);
    if (cacheDue) saveCache(updated);
}

void FileIndexer::storeSnapshotLocked(IndexSnapshot snapshot) {
    snapshot_ = std::move(snapshot);
    // Lets a live batch notice a replacement: if it read generation 7 and finds 8 at commit, its
    // base is outdated.
    ++snapshotGeneration_;
}

// Call without lock_ held, since the callback may ask for currentSnapshot, which takes it.
void FileIndexer::publish(const IndexSnapshot& snapshot, bool isIndexing, double seconds) const {
    if (onSnapshotUpdated_) onSnapshotUpdated_(snapshot, isIndexing, seconds);
}

std::optional<IndexSnapshot> FileIndexer::loadCache() const {
    if (!cacheFile_) return std::nullopt;
    return readCache_(*cacheFile_);
}

void FileIndexer::saveCache(const IndexSnapshot& snapshot) {
    if (!cacheFile_) return;
    // Snapshot and path are captured by value, so the write keeps the version it was asked for
    // even if the index moves on meanwhile.
    cacheQueue_.async([snapshot, path = *cacheFile_] {
        yieldToInteractiveWork();
        writeIndexCache(snapshot, path);
    });
}

} // namespace vistrel
