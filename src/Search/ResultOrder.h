// The order of listed results: the comparator of each sort column, with the stable sort's tie on
// snapshot position made explicit, so that only the first results need to be put in order.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Models/FileModels.h"

#include <cstdint>
#include <vector>

namespace vistrel {

// Puts `positions` (ascending positions in snapshot.entries()) into the order of the stable sort
// by the column and direction, and keeps at most `limit` of them.
void orderAndCap(std::vector<uint32_t>& positions, const IndexSnapshot& snapshot, SortColumn column,
                 bool ascending, size_t limit);

} // namespace vistrel
