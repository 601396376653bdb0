/*
 * Holds an index of files as constant shared data, and beside it the sort orders and search
 * columns derived from that data, made on first demand and kept under locks. To change an index, a
 * caller takes a mutable copy, edits it and wraps it in a new snapshot. That snapshot can patch
 * the orders and columns of the one before it with the edit, or prepare its own before searches
 * arrive. Entries point into name storage instead of owning text, so entries and storage have to
 * travel together.
 */
#include "Indexing/IndexSnapshot.h"

#include "Indexing/AsciiFoldingNames.h"
#include "Indexing/EntryOrder.h"
#include "Models/TextFolding.h"

#include <chrono>

namespace vistrel {

namespace {

// Made once, on first use, and shared by all default-constructed snapshots, so their indexedAt is
// the time of that first use.
const std::shared_ptr<const SnapshotData>& emptyData() {
    static const auto data = [] {
        auto d = std::make_shared<SnapshotData>();
        d->indexedAt = currentTimeSeconds();
        return std::shared_ptr<const SnapshotData>(std::move(d));
    }();
    return data;
}

// A plain cast would wrap: 65536 would become 0 instead of 65535.
uint16_t clampLength(size_t length) {
    return static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

} // namespace

// Keeps fractions of a second, which the cache file drops when it stores whole seconds.
double currentTimeSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Fills the name, lower-case name, extension and category of the entry. isDirectory must be set
// before the call, because extension and category depend on it; a caller with a category of its
// own must set it afterwards, as decoding the cache does. The pointers lead into `names`, which
// has to outlive the entry or be adopted by a storage that does.
void storeEntryNames(FileEntry& entry, std::string_view name, NameStorage& names) {
    // Keeps its capacity from name to name, and gives each of the parallel decoding tasks' threads
    // a buffer of its own.
    thread_local std::string lower;
    name = name.substr(0, 0xFFFF);
    lower.clear();
    appendLowerCased(name, lower);
    if (lower.size() > 0xFFFF) lower.resize(0xFFFF);
    // Taken now because `lower` grows below by more than the name.
    const size_t lowerSize = lower.size();

    // ASCII names lower-case byte by byte, so their extension is the tail of the lower-cased name
    // and needs no second lower-casing.
    thread_local std::string nonAsciiExt;
    std::string_view ext;
    if (isAscii(name)) {
        ext = extensionText(lower, entry.isDirectory);
    } else {
        nonAsciiExt = extractExtension(name, entry.isDirectory);
        ext = nonAsciiExt;
    }
    // An empty extension counts as a tail, so nothing is appended for it. For ASCII names `ext`
    // points into `lower`, whose buffer the appends below may move; the answer and the size are
    // therefore taken first.
    const bool extIsTail = std::string_view(lower).ends_with(ext);
    const size_t extSize = std::min<size_t>(ext.size(), 0xFFFF);
    // The lower-cased record: the name, the extension when it is not its tail, and a NUL that
    // keeps a streamed search from matching across two names.
    if (!extIsTail) lower += ext.substr(0, extSize);
    lower += '\0';
    // The view leaves out what was appended: "Notes" is stored as "notes" and a NUL, 6 bytes, of
    // which the first 5 are kept as the lower-case name.
    const std::string_view storedLower =
        names.store(lower, NameStorage::Stream::lowerNames).substr(0, lowerSize);
    // A name that is lower-case already, such as "notes", is stored once and both pointers share
    // it; "Notes" needs a second text.
    const std::string_view storedName = name == storedLower ? storedLower : names.store(name);
    entry.namePtr = storedName.data() ? storedName.data() : "";
    entry.nameLen = clampLength(storedName.size());
    entry.nameLowerPtr = storedLower.data();
    entry.nameLowerLen = clampLength(storedLower.size());
    entry.extLen = clampLength(extSize);
    entry.extFollowsLowerName = !extIsTail;
    // Has to come last, since ext() relies on the pointers and lengths set above.
    entry.category = fileCategoryFrom(entry.ext(), entry.isDirectory);
}

// Stores the names in this object's own storage and leaves the id to the caller, who knows the
// entry's position. A folder gets size 0 whatever size is passed in.
FileEntry SnapshotData::makeEntry(std::string_view name, int32_t parentID, int64_t size, int64_t createdAt,
                                  int64_t modifiedAt, bool isDirectory, bool isHidden) {
    FileEntry entry;
    entry.parentID = parentID;
    entry.size = isDirectory ? 0 : size;
    entry.createdAt = createdAt;
    entry.modifiedAt = modifiedAt;
    entry.isDirectory = isDirectory;
    entry.isHidden = isHidden;
    storeEntryNames(entry, name, names);
    return entry;
}

int32_t SnapshotData::appendParentPath(std::string_view path) {
    return appendParentPath(path, lowerCased(path));
}

// Both arrays grow together, so one index finds a path and its lower-case form. Equal paths are
// not looked for here; a caller wanting one id per path has to remember the ids, as
// SnapshotBuilder does.
int32_t SnapshotData::appendParentPath(std::string_view path, std::string_view lowerPath) {
    SharedText shared(path);
    // Where the path is lower-case already, both arrays hold the one text.
    parentPathsLower.push_back(lowerPath == path ? shared : SharedText(lowerPath));
    parentPaths.push_back(std::move(shared));
    // The index of the path just added is its parent id: the third path gets 2.
    return static_cast<int32_t>(parentPaths.size() - 1);
}

// The entry must belong to this snapshot, as its parentID is used as an index without a check.
// Names are assigned into the item's existing strings, so an item that is filled again can reuse
// their memory.
void fillResultItem(SearchResultItem& item, const FileEntry& entry, const IndexSnapshot& snapshot,
                    bool matchedInContent) {
    item.id = entry.id;
    item.name.assign(entry.name());
    item.ext.assign(entry.ext());
    item.parentPath = snapshot.parentPaths()[static_cast<size_t>(entry.parentID)];
    item.size = entry.size;
    item.createdAt = entry.createdAt;
    item.modifiedAt = entry.modifiedAt;
    item.category = entry.category;
    item.isDirectory = entry.isDirectory;
    item.isHidden = entry.isHidden;
    item.matchedInContent = matchedInContent;
}

SearchResultItem makeResultItem(const FileEntry& entry, const IndexSnapshot& snapshot,
                                bool matchedInContent) {
    SearchResultItem item;
    fillResultItem(item, entry, snapshot, matchedInContent);
    return item;
}

IndexSnapshot::IndexSnapshot() : data_(emptyData()) {}

IndexSnapshot::IndexSnapshot(SnapshotData data)
    : data_(std::make_shared<const SnapshotData>(std::move(data))) {}

SnapshotData IndexSnapshot::mutableCopy() const {
    SnapshotData copy{.entries = data_->entries,
                      .parentPaths = data_->parentPaths,
                      .parentPathsLower = data_->parentPathsLower,
                      .totalFilesCount = data_->totalFilesCount,
                      .totalFoldersCount = data_->totalFoldersCount,
                      .totalBytes = data_->totalBytes,
                      .indexedAt = data_->indexedAt,
                      .names = NameStorage(2 * 1024)}; // live batches add a few names each
    // The copied entries still point into the old snapshot's names, so the copy must adopt that
    // storage to keep them readable.
    copy.names.adopt(data_->names);
    return copy;
}

// Each column and direction has its own slot and lock, so building one order does not hold up a
// request for another.
std::shared_ptr<const IndexSnapshot::Order> IndexSnapshot::order(SortColumn column, bool ascending) const {
    const size_t slot = orderSlot(column, ascending);
    std::lock_guard guard(orders_->building[slot]); // a second search for it waits for the first
    auto& kept = orders_->orders[slot];
    if (!kept) kept = std::make_shared<const Order>(buildEntryOrder(*this, column, ascending));
    return kept;
}

std::shared_ptr<const IndexSnapshot::Order> IndexSnapshot::keptOrder(SortColumn column,
                                                                     bool ascending) const {
    const size_t slot = orderSlot(column, ascending);
    // An order being made is not kept yet; asking must not wait for it.
    std::unique_lock guard(orders_->building[slot], std::try_to_lock);
    // Null means "not to be had now": the order was never made, or its lock is busy at this
    // moment.
    return guard.owns_lock() ? orders_->orders[slot] : nullptr;
}

// `edit` must describe the step from `previous` to this snapshot. Orders that cannot be had from
// `previous` are skipped and get built in full when first asked for. Patching happens before the
// lock is taken, which then covers only the store.
void IndexSnapshot::inheritOrders(const IndexSnapshot& previous, const LiveEdit& edit) {
    for (SortColumn column : allSortColumns) {
        for (bool ascending : {false, true}) {
            const auto previousOrder = previous.keptOrder(column, ascending);
            if (!previousOrder) continue;
            auto patched = std::make_shared<const Order>(
                patchEntryOrder(*previousOrder, edit, *this, column, ascending));
            const size_t slot = orderSlot(column, ascending);
            std::lock_guard guard(orders_->building[slot]);
            orders_->orders[slot] = std::move(patched);
        }
    }
}

std::shared_ptr<const std::vector<LowerNameRun>> IndexSnapshot::lowerNameRuns() const {
    std::lock_guard guard(orders_->findingRuns);
    if (!orders_->runs)
        orders_->runs = std::make_shared<const std::vector<LowerNameRun>>(findNameRuns(entries()));
    return orders_->runs;
}

// The pointer, not the contents, marks the work as done, so an empty list is kept too and not
// searched for again.
std::shared_ptr<const std::vector<uint32_t>> IndexSnapshot::namesFoldingToAscii() const {
    std::lock_guard guard(orders_->findingFolding);
    if (!orders_->foldingToAscii)
        orders_->foldingToAscii =
            std::make_shared<const std::vector<uint32_t>>(findNamesFoldingToAscii(entries()));
    return orders_->foldingToAscii;
}

std::shared_ptr<const KindAndSizeColumns> IndexSnapshot::kindAndSizeColumns() const {
    std::lock_guard guard(orders_->makingColumns);
    auto& kept = orders_->kindsAndSizes;
    if (!kept) kept = std::make_shared<const KindAndSizeColumns>(makeKindAndSizeColumns(entries()));
    return kept;
}

std::shared_ptr<const std::vector<uint32_t>> IndexSnapshot::timeColumn(DateFieldMode mode) const {
    std::lock_guard guard(orders_->makingColumns);
    // The mode's value is the index, so the modes must stay within the two places of the array.
    auto& kept = orders_->times[static_cast<size_t>(mode)];
    if (!kept) kept = std::make_shared<const std::vector<uint32_t>>(makeTimeColumn(entries(), mode));
    return kept;
}

// Calls the getters only for what they leave behind, so that the first searches find it ready.
// Besides a fixed set, it makes whatever `previous` had in use.
void IndexSnapshot::prepareForSearch(const IndexSnapshot& previous) const {
    lowerNameRuns();
    kindAndSizeColumns();
    timeColumn(DateFieldMode::modified);
    // Only flags are gathered under the previous snapshot's lock; building the columns while
    // holding it would stall searches still running there.
    std::array<bool, 2> previousTimes{};
    {
        std::lock_guard guard(previous.orders_->makingColumns);
        for (size_t mode = 0; mode < previousTimes.size(); ++mode)
            previousTimes[mode] = previous.orders_->times[mode] != nullptr;
    }
    for (DateFieldMode mode : allDateFieldModes)
        if (previousTimes[static_cast<size_t>(mode)]) timeColumn(mode);
    order(SortColumn::modifiedAt, false);
    for (SortColumn column : allSortColumns)
        for (bool ascending : {false, true})
            if (previous.keptOrder(column, ascending)) order(column, ascending);
}

// Takes shared pointers under the previous snapshot's lock and lets go before taking its own, so
// the two locks are never held together and the old columns stay alive while they are patched.
void IndexSnapshot::inheritColumns(const IndexSnapshot& previous, const LiveEdit& edit) {
    std::shared_ptr<const KindAndSizeColumns> kindsAndSizes;
    std::array<std::shared_ptr<const std::vector<uint32_t>>, 2> times;
    {
        std::lock_guard guard(previous.orders_->makingColumns);
        kindsAndSizes = previous.orders_->kindsAndSizes;
        times = previous.orders_->times;
    }
    std::lock_guard guard(orders_->makingColumns);
    if (kindsAndSizes)
        orders_->kindsAndSizes = std::make_shared<const KindAndSizeColumns>(
            patchKindAndSizeColumns(*kindsAndSizes, edit, entries()));
    for (DateFieldMode mode : allDateFieldModes)
        if (const auto& kept = times[static_cast<size_t>(mode)])
            orders_->times[static_cast<size_t>(mode)] =
                std::make_shared<const std::vector<uint32_t>>(patchTimeColumn(*kept, edit, entries(), mode));
}

size_t IndexSnapshot::residentBytes() const {
    size_t bytes = data_->entries.bytesReserved() + data_->names.bytesReserved();
    // An order being built counts as nothing, since keptOrder does not wait; the column lock below
    // does wait for a column in the making.
    for (SortColumn column : allSortColumns)
        for (bool ascending : {false, true})
            if (const auto kept = keptOrder(column, ascending)) bytes += kept->capacity() * sizeof(uint32_t);
    {
        std::lock_guard guard(orders_->makingColumns);
        if (const auto& kept = orders_->kindsAndSizes)
            bytes += kept->kinds.capacity() + kept->sizes.capacity() * sizeof(uint32_t);
        for (const auto& times : orders_->times)
            if (times) bytes += times->capacity() * sizeof(uint32_t);
    }
    const auto& paths = data_->parentPaths;
    const auto& lowerPaths = data_->parentPathsLower;
    bytes += paths.bytesReserved() + lowerPaths.bytesReserved();
    for (size_t i = 0; i < paths.size(); ++i) {
        // Equal addresses mean both arrays hold one text, whose heap bytes are counted once.
        const bool shared = lowerPaths[i].address() == paths[i].address();
        bytes += paths[i].heapBytes() + (shared ? 0 : lowerPaths[i].heapBytes());
    }
    return bytes;
}

SnapshotBuilder& SnapshotBuilder::add(std::string_view parentPath, std::string_view name, bool isDirectory,
                                      int64_t size, int64_t createdAt, int64_t modifiedAt) {
    // The 0 only holds the place until the path is appended. Adding under "/a", "/b" and "/a"
    // again gives parent ids 0, 1 and 0, with two paths stored.
    auto [it, inserted] = parentIDs_.try_emplace(std::string(parentPath), 0);
    if (inserted) it->second = data_.appendParentPath(parentPath);
    FileEntry entry = data_.makeEntry(name, it->second, size, createdAt, modifiedAt, isDirectory,
                                      isHiddenEntry(name, parentPath));
    // The id is the position the entry is about to take, so it must be read before the push.
    entry.id = static_cast<int32_t>(data_.entries.size());
    data_.entries.push_back(entry);
    if (isDirectory) {
        ++data_.totalFoldersCount;
    } else {
        ++data_.totalFilesCount;
        data_.totalBytes += size;
    }
    return *this;
}

SnapshotBuilder& SnapshotBuilder::indexedAt(double seconds) {
    data_.indexedAt = seconds;
    return *this;
}

IndexSnapshot SnapshotBuilder::build() {
    // Zero stands for "not set", so passing 0 to indexedAt() also yields the current time.
    if (data_.indexedAt == 0) data_.indexedAt = currentTimeSeconds();
    // Moves the data out while parentIDs_ keeps its ids, so the builder is finished after this
    // call.
    return IndexSnapshot(std::move(data_));
}

} // namespace vistrel
