// What one live batch did to the entry array, so that what a snapshot keeps beside its entries
// (orders, columns) can be patched instead of made anew.
#pragma once

#include <cstdint>
#include <vector>

namespace vistrel {

// Positions in the working array before the removed entries were dropped, where positions from
// previousSize on are entries the batch added.
struct LiveEdit {
    uint32_t previousSize = 0;
    std::vector<uint32_t> removed; // ascending
    std::vector<uint32_t> changed; // entries replaced in place, below previousSize
};

} // namespace vistrel
