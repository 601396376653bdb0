#include "Indexing/ListColumns.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace vistrel {

namespace {

// column[i] = value(entries[i]) for every entry, a block's stretch at a time on the workers.
template <typename T, typename Value> std::vector<T> makeColumn(const EntryArray& entries, Value value) {
    std::vector<T> column(entries.size());
    tbb::parallel_for(tbb::blocked_range<size_t>(0, entries.size(), 1 << 15),
                      [&](const tbb::blocked_range<size_t>& range) {
                          for (size_t i = range.begin(); i < range.end();)
                              for (const FileEntry& entry : entries.contiguousFrom(i, range.end()))
                                  column[i++] = value(entry);
                      });
    return column;
}

uint32_t narrowed(int64_t value) {
    return value >= 0 && value < int64_t(outsideColumn) ? static_cast<uint32_t>(value) : outsideColumn;
}

} // namespace

KindAndSizeColumns makeKindAndSizeColumns(const EntryArray& entries) {
    return {makeColumn<uint8_t>(entries, [](const FileEntry& entry) { return entrykind::of(entry); }),
            makeColumn<uint32_t>(entries, [](const FileEntry& entry) { return narrowed(entry.size); })};
}

std::vector<uint32_t> makeTimeColumn(const EntryArray& entries, DateFieldMode mode) {
    return makeColumn<uint32_t>(entries,
                                [mode](const FileEntry& entry) { return narrowed(entry.timestamp(mode)); });
}

} // namespace vistrel
