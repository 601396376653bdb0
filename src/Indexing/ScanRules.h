// Which names the index leaves out and which folders it lists without entering. Shared by the
// full scan and the live updates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vistrel {

// ".", "..", ".DS_Store", ".localized" and names ending in "-wal", "-shm", "-journal" or ".tmp":
// never recorded, files and folders alike.
bool isSkippedName(std::string_view name);

// True when a folder is listed but not entered. homeDirectory decides which "Library" is the
// user's; includeDeep is the deep-folder switch.
bool shouldSkipDirectory(std::string_view name, std::string_view parentPath, bool includeDeep,
                         std::string_view homeDirectory);

// Whether a scan publishes the entries it holds so far: only a scan that began on an empty index
// (otherwise the previous index stays until the end), once it holds 15,000 entries, and no sooner
// than 0.35 s after its start or its last such snapshot.
bool progressSnapshotDue(bool hadEntries, size_t entryCount, double secondsSinceLastProgress);

struct EntryTimes {
    int64_t createdAt;
    int64_t modifiedAt;
};
// A missing (0 or below) creation or modification time takes the other one.
EntryTimes entryTimes(int64_t birthTime, int64_t modifiedTime);

} // namespace vistrel
