// One full scan of the roots: 4 to 8 workers read folders from a shared stack, and the thread
// that runs the scan turns what they read into the entries of a new snapshot.
#pragma once

#include "Indexing/FolderReader.h"
#include "Indexing/IndexSnapshot.h"
#include "Indexing/ParentLookup.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vistrel {

class ParallelScan {
public:
    // homeDirectory: where the user's "Library" lies (see shouldSkipDirectory).
    ParallelScan(const std::vector<std::string>& roots, bool includeDeep, std::string homeDirectory);

    // Reads everything below the roots. afterBatch runs on this thread after each batch of entries
    // has been added. Once `cancelled` is set the workers stop after their current folder.
    void run(const std::atomic<bool>& cancelled, const std::function<void()>& afterBatch);

    size_t entryCount() const { return data_.entries.size(); }
    // A snapshot of the entries added so far.
    IndexSnapshot snapshot() const;
    // The finished snapshot and its parent lookup; the scan is spent afterwards.
    IndexSnapshot takeSnapshot();
    ParentLookup takeLookup() { return std::move(lookup_); }

    // The number of workers for this machine's usable processors.
    static unsigned workerCount();

private:
    struct PendingFolder {
        std::string path;
        bool isRoot = false;
    };
    // What a worker hands over: entries whose parentID is an index into `folders`. The workers
    // also lower-case the folder paths, which keeps that work off the converting thread.
    struct ReadBatch {
        std::vector<FileEntry> entries;
        std::vector<std::string> folders;
        std::vector<std::string> foldersLower;
        NameStorage names;
    };

    void runScanWorker(const std::atomic<bool>& cancelled);
    void scanSingleDirectory(FolderReader& reader, PendingFolder& folder, ReadBatch& batch,
                             NameStorage& names, std::vector<PendingFolder>& subfolders) const;
    void handOver(ReadBatch& batch, NameStorage& names);
    void addBatch(ReadBatch& batch);

    const bool includeDeep_;
    const std::string homeDirectory_;

    std::mutex stackMutex_;
    std::condition_variable stackChanged_;
    std::vector<PendingFolder> stack_;
    unsigned active_ = 0;

    std::mutex bufferMutex_;
    std::condition_variable workersEnded_;
    std::vector<ReadBatch> buffer_;
    unsigned workersLeft_ = 0;

    // Owned by the thread that runs the scan.
    SnapshotData data_;
    ParentLookup lookup_;
    std::vector<int32_t> folderIDs_;
};

} // namespace vistrel
