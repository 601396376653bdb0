// The order of listed results: the comparator of a sort column and direction, with the stable
// sort's tie on snapshot position made explicit. That makes the order total, so the first results
// can be kept without sorting the rest, and per chunk: the first n of a list are among the first n
// of its parts.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Models/FileModels.h"

#include <unicode/coll.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vistrel {

// One instance per thread (it may hold a collator).
class ResultOrder {
  public:
    ResultOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending);

    // Puts distinct snapshot positions into this order and keeps at most the first `limit`.
    void keepFirst(std::vector<uint32_t>& positions, size_t limit) const;

  private:
    bool before(uint32_t x, uint32_t y) const;
    bool tieBefore(uint32_t x, uint32_t y) const;
    int64_t numericKey(const FileEntry& entry) const;

    const IndexSnapshot& snapshot_;
    SortColumn column_;
    int direction_;
    std::unique_ptr<icu::Collator> collator_; // names only
};

} // namespace vistrel
