// The order of listed results for a sort column and direction, as a total order over a snapshot's
// positions: the column's key, names in the file-name collation where the keys tie, and snapshot
// position last (what a stable sort leaves). Orders are built once per snapshot and column on the
// workers, then kept; a live batch patches them, moving only the entries it changed.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Indexing/LiveEdit.h"
#include "Models/FileModels.h"

#include <unicode/coll.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vistrel {

// The platform's file-name order: the current locale's collation, digit runs by numeric value,
// letter case ignored (secondary strength: accents still count). None when ICU has no collator.
std::unique_ptr<icu::Collator> fileNameCollator();

// Compares two positions of one snapshot. One instance per thread (it holds a collator).
class EntryOrder {
  public:
    EntryOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending);
    bool before(uint32_t x, uint32_t y) const;

  private:
    int compareNames(std::string_view x, std::string_view y) const;

    const IndexSnapshot& snapshot_;
    SortColumn column_;
    int direction_;
    std::unique_ptr<icu::Collator> collator_;
};

// Every position of the snapshot in the order of the column and direction, sorted on the workers.
std::vector<uint32_t> buildEntryOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending);

// The order of `snapshot`, made by `edit` from the snapshot whose order is `previous`: the entries
// the batch left alone keep their relative place, the changed and added ones are sorted and merged in.
std::vector<uint32_t> patchEntryOrder(const std::vector<uint32_t>& previous, const LiveEdit& edit,
                                      const IndexSnapshot& snapshot, SortColumn column, bool ascending);

} // namespace vistrel
