// The entries of an index, in shared blocks (BlockArray.h). One block fills one 2 MiB huge page,
// so that random reads across the index stay cheap on the TLB.
#pragma once

#include "Indexing/BlockArray.h"
#include "Models/FileModels.h"
#include "Models/SharedText.h"

namespace vistrel {

using EntryArray = BlockArray<FileEntry, size_t(2) << 20>;
// Parent paths are appended a few at a time and copied with every live batch; small blocks keep
// the copy of the one block that grows cheap.
using PathArray = BlockArray<SharedText, size_t(8) << 10>;

} // namespace vistrel
