// Narrow copies of what a search reads of every listed entry beyond its name: its kind (category,
// hidden flag, where its extension lies) in a byte, its size and the date in use in four bytes each.
// The empty query, or a single word found in the streamed names, then reads these instead of the
// 56-byte records: a list of every image, or of the last 30 days, streams a sixth of the bytes.
#pragma once

#include "Indexing/EntryArray.h"
#include "Indexing/LiveEdit.h"

#include <cstdint>
#include <vector>

namespace vistrel {

namespace entrykind {

inline constexpr uint8_t categoryMask = 0x0F;
inline constexpr uint8_t hiddenBit = 0x10;
inline constexpr uint8_t extFollowsNameBit = 0x20; // FileEntry::extFollowsLowerName

inline uint8_t of(const FileEntry& entry) {
    return static_cast<uint8_t>(static_cast<uint8_t>(entry.category) | (entry.isHidden ? hiddenBit : 0) |
                                (entry.extFollowsLowerName ? extFollowsNameBit : 0));
}
inline FileCategory category(uint8_t kind) {
    return static_cast<FileCategory>(kind & categoryMask);
}
inline bool isHidden(uint8_t kind) {
    return (kind & hiddenBit) != 0;
}
inline bool extFollowsName(uint8_t kind) {
    return (kind & extFollowsNameBit) != 0;
}

} // namespace entrykind

// A size or time that does not fit its column (4 GiB or more; before 1970 or after 2106) is read
// from the entry.
inline constexpr uint32_t outsideColumn = 0xFFFFFFFF;

// Every entry's kind and size in bytes (or outsideColumn), in entry order.
struct KindAndSizeColumns {
    std::vector<uint8_t> kinds;
    std::vector<uint32_t> sizes;
};

// The columns, made on the workers.
KindAndSizeColumns makeKindAndSizeColumns(const EntryArray& entries);
// Every entry's time of `mode` in whole seconds since 1970, or outsideColumn.
std::vector<uint32_t> makeTimeColumn(const EntryArray& entries, DateFieldMode mode);

// The same for the entries a live batch made from those the columns were made for: the values of
// the entries it left alone are copied, the others read anew.
KindAndSizeColumns patchKindAndSizeColumns(const KindAndSizeColumns& previous, const LiveEdit& edit,
                                           const EntryArray& entries);
std::vector<uint32_t> patchTimeColumn(const std::vector<uint32_t>& previous, const LiveEdit& edit,
                                      const EntryArray& entries, DateFieldMode mode);

} // namespace vistrel
