/*
 * Brings a working index in line with the disk for a batch of paths. pathsToExamine trims,
 * deduplicates and filters them; applyChangedPaths gives each a parent id, finds the entry it may
 * already have through one pass over the index, asks the file system, and adds, replaces or marks
 * for removal. Removals are carried out last, so the positions gathered in that pass, and those
 * recorded in the LiveEdit, hold throughout the batch.
 */
#include "Indexing/LiveUpdates.h"

#include "Indexing/ScanRules.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vistrel {

namespace {

struct SplitPath {
    std::string_view name;
    std::string_view parent;
};

// Both parts are views into `path`, which has to outlive them. "/a/b" gives "b" and "/a", "/a"
// gives "a" and "/", and "/" gives an empty name.
SplitPath splitPath(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(slash + 1), slash == 0 ? std::string_view("/") : path.substr(0, slash)};
}

struct CurrentFacts {
    bool isDirectory;
    int64_t size;
    int64_t createdAt;
    int64_t modifiedAt;
};

// None when the path does not exist. The kind follows a symbolic link; size and times are the
// link's own, taken as reported.
std::optional<CurrentFacts> examine(const std::string& path, bool& exists) {
    struct stat target;
    exists = ::stat(path.c_str(), &target) == 0;
    if (!exists) return std::nullopt;
    struct statx own;
    constexpr unsigned mask = STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // `exists` is already true here, so a failing statx makes the caller leave the entry alone
    // rather than remove it.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &own) != 0)
        return std::nullopt;
    const bool isDirectory = S_ISDIR(target.st_mode);
    // A folder counts as 0 bytes. stx_mask tells which times the file system filled in; a missing
    // one becomes 0.
    return CurrentFacts{isDirectory, isDirectory ? 0 : static_cast<int64_t>(own.stx_size),
                        (own.stx_mask & STATX_BTIME) ? own.stx_btime.tv_sec : 0,
                        (own.stx_mask & STATX_MTIME) ? own.stx_mtime.tv_sec : 0};
}

// Finds an entry by folder and name. The name is a view, so its text has to outlive the key.
struct EntryKey {
    int32_t parentID;
    std::string_view name;
    bool operator==(const EntryKey&) const = default;
};

struct EntryKeyHash {
    size_t operator()(const EntryKey& key) const {
        return std::hash<std::string_view>()(key.name) * 31 + std::hash<int32_t>()(key.parentID);
    }
};

// Counts may have gone astray between scans; they never go below 0.
void add(int64_t& total, int64_t amount) {
    total = std::max<int64_t>(total + amount, 0);
}

bool ignoresChange(std::string_view name, std::string_view parent, bool includeDeep,
                   std::string_view homeDirectory) {
    // The root has an empty name once split, so it is left out here, even with includeDeep.
    if (name.empty() || name == "/" || isSkippedName(name)) return true;
    if (includeDeep) return false;
    if (shouldSkipDirectory(name, parent, false, homeDirectory)) return true;
    if (parent.find("/.git") != std::string_view::npos || parent.find("/.tmp") != std::string_view::npos)
        return true;
    const std::string library = std::string(homeDirectory) + "/Library";
    // The check for "/" after the prefix keeps a sibling such as "LibraryOld" from counting as
    // Library.
    const bool inLibrary =
        parent == library ||
        (parent.starts_with(library) && parent.size() > library.size() && parent[library.size()] == '/');
    return inLibrary && !parent.starts_with(library + "/CloudStorage");
}

} // namespace

std::vector<std::string> pathsToExamine(const std::vector<std::string>& paths, bool includeDeep,
                                        std::string_view homeDirectory) {
    std::vector<std::string> result;
    std::unordered_set<std::string_view> seen;
    for (const auto& path : paths) {
        std::string_view normalized = path;
        if (normalized.size() > 1 && normalized.ends_with('/')) normalized.remove_suffix(1);
        // Compared after trimming, so "/a/" and "/a" give a single "/a". The views point into
        // `paths`, which outlives the set.
        if (!seen.insert(normalized).second) continue;
        const SplitPath split = splitPath(normalized);
        if (!ignoresChange(split.name, split.parent, includeDeep, homeDirectory))
            result.emplace_back(normalized);
    }
    return result;
}

bool applyChangedPaths(const std::vector<std::string>& paths, SnapshotData& data, ParentLookup& lookup,
                       LiveEdit* edit) {
    const size_t previousSize = data.entries.size();
    // Parent ids first (new parents are recorded here, in path order).
    struct Change {
        const std::string* path;
        SplitPath split;
        int32_t parentID;
    };
    std::vector<Change> changes;
    changes.reserve(paths.size());
    for (const auto& path : paths) {
        const SplitPath split = splitPath(path);
        changes.push_back({&path, split, getParentID(split.parent, lookup, data)});
    }
    if (changes.empty()) return false;

    // One pass over the entries finds the largest id and the first entry of each touched folder
    // and name, so that each path is then looked up in constant time.
    std::vector<char> touched(data.parentPaths.size(), 0);
    // getParentID ran for every change before `touched` was sized, so the ids of new parents fit
    // in it too.
    for (const auto& change : changes)
        touched[size_t(change.parentID)] = 1;
    std::unordered_map<EntryKey, size_t, EntryKeyHash> positions;
    int64_t largestID = -1;
    const EntryArray& entries = data.entries; // read only: no block is copied for it
    for (size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        largestID = std::max<int64_t>(largestID, entry.id);
        if (touched[size_t(entry.parentID)]) positions.try_emplace(EntryKey{entry.parentID, entry.name()}, i);
    }

    bool changed = false;
    // Only noted for now: erasing at once would shift the later entries and make `positions`
    // wrong.
    std::vector<size_t> removed;
    for (const auto& change : changes) {
        const auto found = positions.find(EntryKey{change.parentID, change.split.name});
        bool exists = false;
        const auto facts = examine(*change.path, exists);
        if (exists && !facts) continue; // it exists but cannot be examined: leave it as it is
        if (!facts) {
            if (found == positions.end()) continue;
            const FileEntry& old = entries[found->second];
            if (old.isDirectory) {
                add(data.totalFoldersCount, -1);
            } else {
                add(data.totalFilesCount, -1);
                add(data.totalBytes, -old.size);
            }
            removed.push_back(found->second);
            positions.erase(found);
            changed = true;
            continue;
        }
        const bool hidden = isHiddenEntry(change.split.name, change.split.parent);
        // Ids are 32-bit: once the largest is taken no entry can be added, but known ones are
        // still replaced.
        if (found == positions.end() && largestID >= std::numeric_limits<int32_t>::max()) continue;
        FileEntry entry = data.makeEntry(change.split.name, change.parentID, facts->size, facts->createdAt,
                                         facts->modifiedAt, facts->isDirectory, hidden);
        if (found == positions.end()) {
            // largestID covers every entry from before the batch, those being removed included, so
            // the new id is not in use. In an empty index the first id is 0.
            entry.id = static_cast<int32_t>(++largestID);
            // The key views the stored name, and the size before the push is the position where
            // the entry lands.
            positions.emplace(EntryKey{change.parentID, entry.name()}, data.entries.size());
            data.entries.push_back(entry);
            if (entry.isDirectory) {
                add(data.totalFoldersCount, 1);
            } else {
                add(data.totalFilesCount, 1);
                add(data.totalBytes, entry.size);
            }
        } else {
            FileEntry& old = data.entries[found->second];
            if (!old.isDirectory) add(data.totalBytes, -old.size);
            if (!entry.isDirectory) add(data.totalBytes, entry.size);
            entry.id = old.id;
            old = entry;
            // An entry added earlier in this batch is not listed, since positions from
            // previousSize on already count as added.
            if (edit && found->second < previousSize)
                edit->changed.push_back(static_cast<uint32_t>(found->second));
        }
        changed = true;
    }

    // Removals were gathered in path order, while LiveEdit promises them ascending and eraseSorted
    // takes the same list.
    std::sort(removed.begin(), removed.end());
    if (edit) {
        edit->previousSize = static_cast<uint32_t>(previousSize);
        edit->removed.assign(removed.begin(), removed.end());
    }
    data.entries.eraseSorted(removed);
    return changed;
}

} // namespace vistrel
