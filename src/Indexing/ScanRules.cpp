/*
 * Decides from names, paths and times alone what a scan records, which folders it enters and when
 * partial results are due.
 */
#include "Indexing/ScanRules.h"

#include "Models/TextFolding.h"

#include <algorithm>
#include <array>

namespace vistrel {

namespace {

constexpr std::array<std::string_view, 11> skippedDirNamesDefault = {
    ".git",          ".Trash",
    ".tmp",          "Caches",
    "Logs",          "DerivedData",
    "CoreSimulator", ".Spotlight-V100",
    ".fseventsd",    ".DocumentRevisions-V100",
    "__pycache__"};

constexpr size_t progressMinimumEntries = 15'000;
constexpr double progressInterval = 0.35; // seconds

constexpr std::array<std::string_view, 6> libraryPackageSuffixes = {
    ".photoslibrary", ".photoboothlibrary", ".musiclibrary", ".tvlibrary", ".theater", ".aplibrary"};

template <size_t N> bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool isSkippedName(std::string_view name) {
    // The endings "-wal", "-shm" and "-journal" are those SQLite gives the working files beside a
    // database.
    return name == "." || name == ".." || name == ".DS_Store" || name == ".localized" ||
           name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal") ||
           name.ends_with(".tmp");
}

bool shouldSkipDirectory(std::string_view name, std::string_view parentPath, bool includeDeep,
                         std::string_view homeDirectory) {
    // These come before includeDeep is looked at, so even a deep scan stays out of them, as it
    // does out of the library packages below.
    if (name == "." || name == ".." || name == ".Trash" || name == ".tmp") return true;
    if (name.size() >= 8) { // no suffix is shorter than ".theater"; lower-casing never shortens into ASCII
        const std::string lower = lowerCased(name);
        for (std::string_view suffix : libraryPackageSuffixes)
            if (std::string_view(lower).ends_with(suffix)) return true;
    }
    // Only the Library directly in the home folder depends on the switch here; one in
    // "/home/a/work" falls through and is entered.
    if (name == "Library" && parentPath == homeDirectory) return !includeDeep;
    // With the switch on, "Caches" or "node_modules" is entered like any other folder.
    if (includeDeep) return false;
    return contains(skippedDirNamesDefault, name) || name == "node_modules" || name == "Pods";
}

bool progressSnapshotDue(bool hadEntries, size_t entryCount, double secondsSinceLastProgress) {
    // All three must hold: 20,000 entries after 0.2 s are not due yet, nor are 10,000 after a
    // minute.
    return !hadEntries && entryCount >= progressMinimumEntries &&
           secondsSinceLastProgress >= progressInterval;
}

EntryTimes entryTimes(int64_t birthTime, int64_t modifiedTime) {
    // A birth time of 0 with a modification time of 500 gives 500 for both; if both are missing,
    // both results stay at 0 or below.
    return {birthTime > 0 ? birthTime : modifiedTime, modifiedTime > 0 ? modifiedTime : birthTime};
}

} // namespace vistrel
