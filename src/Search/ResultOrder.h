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
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// A result position with copies of what most comparisons need, so that they read no entry: for the
// numeric columns the key (in result order), for the name column the name's collation key (in
// storage kept by whoever keeps the list). Ties, and the path and ext columns, compare the entries
// themselves; names compare in the file-name order everywhere.
struct RankedPosition {
    int64_t key = 0;
    std::string_view collationKey;
    uint32_t position = 0;
};

// One instance per thread (it holds a collator).
class ResultOrder {
  public:
    ResultOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending);

    RankedPosition ranked(uint32_t position) const;
    // Puts distinct positions into this order and keeps at most the first `limit`. Collation keys
    // go into keyStorage, which must outlive every use of the items.
    void keepFirst(std::vector<RankedPosition>& items, size_t limit, std::string& keyStorage) const;
    // The first `limit` positions of the union of disjoint lists that are each in this order.
    std::vector<uint32_t> mergeFirst(const std::vector<std::span<const RankedPosition>>& lists,
                                     size_t limit) const;

  private:
    void attachCollationKeys(std::vector<RankedPosition>& items, std::string& keyStorage) const;
    bool before(const RankedPosition& x, const RankedPosition& y) const;
    bool numericBefore(const RankedPosition& x, const RankedPosition& y) const;
    bool entryBefore(uint32_t x, uint32_t y) const;
    bool tieBefore(uint32_t x, uint32_t y) const;
    int64_t numericKey(const FileEntry& entry) const;

    const IndexSnapshot& snapshot_;
    SortColumn column_;
    bool numeric_;
    int direction_;
    std::unique_ptr<icu::Collator> collator_; // names only
};

} // namespace vistrel
