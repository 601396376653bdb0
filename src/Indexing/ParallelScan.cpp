/*
 * Worker threads take folders from a shared stack, list them and push the subfolders back, while
 * the thread in run() turns their results into final entries. Each worker fills a private batch
 * without locking and moves it into buffer_ when it is large enough; run() empties that buffer at
 * intervals and passes the batches to addBatch. stackMutex_ guards stack_ and active_,
 * bufferMutex_ guards buffer_ and workersLeft_, and data_ has no lock because the workers do not
 * touch it. takeSnapshot() moves data_ out, so it comes after run() and any snapshot().
 */
#include "Indexing/ParallelScan.h"

#include "Indexing/BackgroundPriority.h"
#include "Indexing/ScanRules.h"
#include "Models/TextFolding.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace vistrel {

namespace {

constexpr size_t handOverThreshold = 1500;
constexpr size_t workerNameChunk = 64 * 1024; // small, so that the last, partly filled chunks waste little
constexpr auto drainInterval = std::chrono::milliseconds(80);

} // namespace

unsigned ParallelScan::workerCount() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // If the affinity call fails, 4 is assumed. The clamp turns 2 usable processors into 4 workers
    // and 16 into 8.
    const int count = sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : 4;
    return static_cast<unsigned>(std::clamp(count, 4, 8));
}

ParallelScan::ParallelScan(const std::vector<std::string>& roots, bool includeDeep, std::string homeDirectory)
    : includeDeep_(includeDeep), homeDirectory_(std::move(homeDirectory)) {
    // Taken from the end: the first root is read first.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack_.push_back({*root, true});
    lookup_.reserve(32'000);
}

void ParallelScan::run(const std::atomic<bool>& cancelled, const std::function<void()>& afterBatch) {
    const unsigned count = workerCount();
    // Set before any worker starts: one that ended early would otherwise count down from 0 and
    // wrap around.
    workersLeft_ = count;
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back([this, &cancelled] {
            yieldToInteractiveWork();
            runScanWorker(cancelled);
        });

    std::unique_lock lock(bufferMutex_);
    while (true) {
        // handOver does not notify, so this normally times out after 80 ms and returns false; only
        // the last worker's end makes it true.
        const bool ended = workersEnded_.wait_for(lock, drainInterval, [this] { return workersLeft_ == 0; });
        if (!buffer_.empty()) {
            std::vector<ReadBatch> taken;
            // The swap keeps the lock short: workers can go on handing over while the batches are
            // converted.
            taken.swap(buffer_);
            lock.unlock();
            for (auto& batch : taken)
                addBatch(batch);
            afterBatch();
            lock.lock();
        }
        // Tested only after the buffer was emptied. Each worker hands over its rest before it
        // lowers workersLeft_, so nothing can arrive once `ended` is true.
        if (ended) break;
    }
    lock.unlock();
    for (auto& worker : workers)
        worker.join();
}

void ParallelScan::runScanWorker(const std::atomic<bool>& cancelled) {
    FolderReader reader;
    NameStorage names(workerNameChunk);
    ReadBatch batch;
    batch.entries.reserve(2048);
    std::vector<PendingFolder> subfolders;
    while (true) {
        PendingFolder folder;
        {
            std::unique_lock lock(stackMutex_);
            // An empty stack alone is not the end, since a folder still being read may add
            // subfolders; the scan is over when active_ is 0 as well.
            stackChanged_.wait(lock, [&] { return !stack_.empty() || active_ == 0 || cancelled; });
            if (stack_.empty() || cancelled) break;
            folder = std::move(stack_.back());
            stack_.pop_back();
            // Raised under the same lock as the pop. Otherwise another worker could see an empty
            // stack with nobody active and leave too early.
            ++active_;
        }
        scanSingleDirectory(reader, folder, batch, names, subfolders);
        bool wakeOthers = !subfolders.empty() || cancelled;
        {
            std::lock_guard lock(stackMutex_);
            for (auto& subfolder : subfolders)
                stack_.push_back(std::move(subfolder));
            // Lowered only after the subfolders are on the stack and under the same lock, for the
            // same reason as above.
            --active_;
            // The worker that finishes the last folder wakes the waiting ones so that they can
            // leave.
            wakeOthers = wakeOthers || (active_ == 0 && stack_.empty());
        }
        subfolders.clear();
        if (wakeOthers) stackChanged_.notify_all();
        // Checked between folders, so a folder is never split over two batches: one with 10,000
        // entries goes over whole.
        if (batch.entries.size() >= handOverThreshold) handOver(batch, names);
    }
    stackChanged_.notify_all(); // a cancelled worker lets the waiting ones see it
    if (!batch.entries.empty() || !batch.folders.empty()) handOver(batch, names);
    {
        std::lock_guard lock(bufferMutex_);
        --workersLeft_;
    }
    workersEnded_.notify_one();
}

void ParallelScan::scanSingleDirectory(FolderReader& reader, PendingFolder& folder, ReadBatch& batch,
                                       NameStorage& names, std::vector<PendingFolder>& subfolders) const {
    // The slot this folder will take in batch.folders if it turns out to hold entries.
    const auto folderIndex = static_cast<int32_t>(batch.folders.size());
    // Looks at the whole path, so everything below "/home/a/.config" counts as hidden, at any
    // depth.
    const bool insideHiddenFolder = folder.path.find("/.") != std::string::npos;
    const size_t firstEntry = batch.entries.size();
    const bool opened = reader.read(folder.path, folder.isRoot, [&](const FolderChild& child) {
        if (isSkippedName(child.name)) return;
        // A folder that is not entered still gets its own entry below.
        if (child.isDirectory && !shouldSkipDirectory(child.name, folder.path, includeDeep_, homeDirectory_))
            subfolders.push_back({joinPath(folder.path, child.name), false});
        const auto [createdAt, modifiedAt] = entryTimes(child.birthTime, child.modifiedTime);
        FileEntry entry;
        entry.parentID = folderIndex;
        entry.size = child.isDirectory ? 0 : child.size;
        entry.createdAt = createdAt;
        entry.modifiedAt = modifiedAt;
        entry.isDirectory = child.isDirectory;
        entry.isHidden = child.name.front() == '.' || insideHiddenFolder;
        storeEntryNames(entry, child.name, names);
        batch.entries.push_back(entry);
    });
    // A folder without entries takes no slot, so the next folder reuses the index and no unused
    // parent path is stored.
    if (opened && batch.entries.size() > firstEntry) {
        // Must come before the next line, which moves the path away.
        batch.foldersLower.push_back(lowerCased(folder.path));
        batch.folders.push_back(std::move(folder.path));
    }
}

void ParallelScan::handOver(ReadBatch& batch, NameStorage& names) {
    // Done before the batch is moved; the worker keeps its own name storage for the next batch.
    names.shareNewChunks(batch.names);
    {
        std::lock_guard lock(bufferMutex_);
        buffer_.push_back(std::move(batch));
    }
    batch = ReadBatch();
    batch.entries.reserve(2048);
}

void ParallelScan::addBatch(ReadBatch& batch) {
    data_.names.adopt(batch.names);
    // Translates batch positions into snapshot ids: if the batch's folders got ids 7 and 3, an
    // entry with parentID 1 ends up with 3.
    folderIDs_.clear();
    for (size_t i = 0; i < batch.folders.size(); ++i)
        folderIDs_.push_back(getParentID(batch.folders[i], lookup_, data_, &batch.foldersLower[i]));
    for (FileEntry entry : batch.entries) {
        // Ids are 32-bit: an index beyond that keeps its first entries.
        if (data_.entries.size() >= size_t(std::numeric_limits<int32_t>::max())) return;
        entry.parentID = folderIDs_[size_t(entry.parentID)];
        // An entry's id is its position in data_.entries, so it is taken before the push.
        entry.id = static_cast<int32_t>(data_.entries.size());
        data_.entries.push_back(entry);
        if (entry.isDirectory) {
            ++data_.totalFoldersCount;
        } else {
            ++data_.totalFilesCount;
            data_.totalBytes += entry.size;
        }
    }
}

IndexSnapshot ParallelScan::snapshot() const {
    // Entries and paths are copied because the scan goes on adding to data_; the cost grows with
    // the entries held so far.
    SnapshotData partial{.entries = data_.entries,
                         .parentPaths = data_.parentPaths,
                         .parentPathsLower = data_.parentPathsLower,
                         .totalFilesCount = data_.totalFilesCount,
                         .totalFoldersCount = data_.totalFoldersCount,
                         .totalBytes = data_.totalBytes,
                         .indexedAt = currentTimeSeconds(),
                         .names = NameStorage()};
    partial.names.adopt(data_.names);
    return IndexSnapshot(std::move(partial));
}

IndexSnapshot ParallelScan::takeSnapshot() {
    data_.indexedAt = currentTimeSeconds();
    return IndexSnapshot(std::move(data_));
}

} // namespace vistrel
