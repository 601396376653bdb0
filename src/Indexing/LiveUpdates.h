// Applying one batch of changed paths to a working copy of the index: each path is examined
// again and its entry added, replaced or removed.
#pragma once

#include "Indexing/EntryOrder.h"
#include "Indexing/IndexSnapshot.h"
#include "Indexing/ParentLookup.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The paths of a batch worth examining: one trailing "/" dropped (but "/" kept), duplicates
// removed, and the changes that live updates ignore left out (skipped names; unless includeDeep,
// also the folders the scan does not enter, anything below "/.git" or "/.tmp", and the home
// folder's "Library" apart from its "CloudStorage").
std::vector<std::string> pathsToExamine(const std::vector<std::string>& paths, bool includeDeep,
                                        std::string_view homeDirectory);

// Examines each path and adds, replaces or removes its entry in `data`; returns whether an entry
// changed. Parent paths not known yet are added to `data` and `lookup` even when nothing changed.
// `edit`, when given, records which entries moved, so that kept orders can be patched.
bool applyChangedPaths(const std::vector<std::string>& paths, SnapshotData& data, ParentLookup& lookup,
                       LiveEdit* edit = nullptr);

} // namespace vistrel
