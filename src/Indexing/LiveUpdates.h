// Applying one batch of changed paths to a working copy of the index: each path is examined
// again and its entry added, replaced or removed.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Indexing/ParentLookup.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// Drops one trailing "/" (but keeps "/") and the duplicates.
std::vector<std::string> normalizeChangedPaths(const std::vector<std::string>& paths);

// Whether live updates ignore a change at this path (skipped names; unless includeDeep, also the
// folders the scan does not enter, anything below "/.git" or "/.tmp", and the home folder's
// "Library" apart from its "CloudStorage").
bool ignoresChange(std::string_view name, std::string_view parent, bool includeDeep,
                   std::string_view homeDirectory);

// Applies the normalised paths to `data` and `lookup` in place; returns whether an entry changed.
// New parent paths may be added even when nothing changed.
bool applyChangedPaths(const std::vector<std::string>& paths, SnapshotData& data, ParentLookup& lookup,
                       bool includeDeep, std::string_view homeDirectory);

} // namespace vistrel
