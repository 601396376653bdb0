// The whole index as one value. Copies share immutable storage, so a copy is O(1) and can be read
// without any lock while the indexer publishes newer snapshots.
#pragma once

#include "Indexing/EntryArray.h"
#include "Indexing/ListColumns.h"
#include "Indexing/NameRuns.h"
#include "Indexing/NameStorage.h"
#include "Models/FileModels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vistrel {

// Now, in the unit of `indexedAt`: seconds since 1970.
double currentTimeSeconds();

// The mutable form of a snapshot, used while one is being built or changed.
struct SnapshotData {
    EntryArray entries{};
    PathArray parentPaths{};
    PathArray parentPathsLower{};
    int64_t totalFilesCount = 0;
    int64_t totalFoldersCount = 0;
    int64_t totalBytes = 0;
    double indexedAt = 0; // seconds since 1970
    NameStorage names{};

    // Builds an entry from its file-system facts: stores the name, its lower-case form and the
    // extension, and derives the category. The caller assigns id and keeps the totals.
    FileEntry makeEntry(std::string_view name, int32_t parentID, int64_t size, int64_t createdAt,
                        int64_t modifiedAt, bool isDirectory, bool isHidden);
    // Appends a parent path and its lower-case form; returns its id.
    int32_t appendParentPath(std::string_view path);
    // The same with the lower-case form already made (lowerCased(path)).
    int32_t appendParentPath(std::string_view path, std::string_view lowerPath);
};

// Fills `entry`'s name fields in `names`: name, lower-cased name (shared with the name when equal)
// and extension (shared with the tail of the lower-cased name when equal).
void storeEntryNames(FileEntry& entry, std::string_view name, NameStorage& names);

struct LiveEdit;

class IndexSnapshot {
  public:
    // The empty index; its time is the moment the empty value was first used in the process.
    IndexSnapshot();
    explicit IndexSnapshot(SnapshotData data);

    const EntryArray& entries() const { return data_->entries; }
    const PathArray& parentPaths() const { return data_->parentPaths; }
    const PathArray& parentPathsLower() const { return data_->parentPathsLower; }
    int64_t totalFilesCount() const { return data_->totalFilesCount; }
    int64_t totalFoldersCount() const { return data_->totalFoldersCount; }
    int64_t totalBytes() const { return data_->totalBytes; }
    double indexedAt() const { return data_->indexedAt; }
    bool isEmpty() const { return data_->entries.empty(); }

    // A changeable copy: entries, paths and name chunks are shared until changed (BlockArray.h).
    SnapshotData mutableCopy() const;
    // Bytes held by this snapshot: entry array, name chunks, parent paths, kept orders and columns.
    size_t residentBytes() const;

    using Order = std::vector<uint32_t>;
    // Every position in the result order of a sort column and direction. Made on the workers the
    // first time it is asked for, then kept for the snapshot's life and shared by its copies.
    std::shared_ptr<const Order> order(SortColumn column, bool ascending) const;
    // The order when this snapshot keeps it already, else none (also while it is being made).
    std::shared_ptr<const Order> keptOrder(SortColumn column, bool ascending) const;
    // For a snapshot that a live batch made from `previous`: keeps every order that `previous`
    // keeps, patched so that only the entries the batch changed move.
    void inheritOrders(const IndexSnapshot& previous, const LiveEdit& edit);
    // The stretches of entries whose lower-cased names lie end to end; made when first asked for.
    std::shared_ptr<const std::vector<LowerNameRun>> lowerNameRuns() const;
    // The positions of the entries whose names fold to ASCII (AsciiFoldingNames.h); made when first
    // asked for.
    std::shared_ptr<const std::vector<uint32_t>> namesFoldingToAscii() const;

    // Every entry's kind and size, and its time of a date field, in narrow columns (ListColumns.h).
    // Made on the workers the first time they are asked for, then kept for the snapshot's life.
    std::shared_ptr<const KindAndSizeColumns> kindAndSizeColumns() const;
    std::shared_ptr<const std::vector<uint32_t>> timeColumn(DateFieldMode mode) const;
    // Makes what the first searches of this snapshot read, so that no keystroke waits for it: where
    // the names lie end to end (every search for a word reads that), the narrow columns, the order by
    // modification time, newest first (the window's first sort), and every order and column that
    // `previous` keeps, since the window likely still uses them.
    void prepareForSearch(const IndexSnapshot& previous = {}) const;
    // For a snapshot that a live batch made from `previous`: keeps every column that `previous`
    // keeps, patched where the batch changed entries.
    void inheritColumns(const IndexSnapshot& previous, const LiveEdit& edit);

  private:
    struct KeptOrders {
        static constexpr size_t count = allSortColumns.size() * 2;
        std::array<std::mutex, count> building;
        std::array<std::shared_ptr<const Order>, count> orders; // read and written under `building`
        std::mutex findingRuns;
        std::shared_ptr<const std::vector<LowerNameRun>> runs; // under findingRuns
        std::mutex findingFolding;
        std::shared_ptr<const std::vector<uint32_t>> foldingToAscii; // under findingFolding
        std::mutex makingColumns;
        std::shared_ptr<const KindAndSizeColumns> kindsAndSizes;           // under makingColumns
        std::array<std::shared_ptr<const std::vector<uint32_t>>, 2> times; // by DateFieldMode
    };
    static size_t orderSlot(SortColumn column, bool ascending) {
        return static_cast<size_t>(column) * 2 + (ascending ? 1 : 0);
    }

    std::shared_ptr<const SnapshotData> data_;
    std::shared_ptr<KeptOrders> orders_ = std::make_shared<KeptOrders>();
};

// The listed form of an entry; the parent path keeps its stored case.
SearchResultItem makeResultItem(const FileEntry& entry, const IndexSnapshot& snapshot, bool matchedInContent);
// The same, written into an item made ahead: cheaper than moving a new one in.
void fillResultItem(SearchResultItem& item, const FileEntry& entry, const IndexSnapshot& snapshot,
                    bool matchedInContent);

// Convenience for building small snapshots from paths (tests, tools). Ids follow entry order and
// totals are counted as entries are added.
class SnapshotBuilder {
  public:
    SnapshotBuilder& add(std::string_view parentPath, std::string_view name, bool isDirectory = false,
                         int64_t size = 0, int64_t createdAt = 0, int64_t modifiedAt = 0);
    SnapshotBuilder& indexedAt(double seconds);
    IndexSnapshot build();

  private:
    SnapshotData data_{.names = NameStorage(4096)};
    std::unordered_map<std::string, int32_t> parentIDs_;
};

} // namespace vistrel
