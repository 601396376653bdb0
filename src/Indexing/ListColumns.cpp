/*
 * Fills the narrow arrays a search reads, either from all entries on the workers or from an
 * earlier array and the record of what a batch changed. Both ways use the same value functions, so
 * a patched column equals one made anew as long as the edit names every entry that differs. Each
 * value sits at its entry's position.
 */
#include "Indexing/ListColumns.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace vistrel {

namespace {

// column[i] = value(entries[i]) for every entry, a block's stretch at a time on the workers.
template <typename T, typename Value> std::vector<T> makeColumn(const EntryArray& entries, Value value) {
    // Sized in full before the workers start, so each one writes only the positions of its own
    // range and no lock is needed.
    std::vector<T> column(entries.size());
    tbb::parallel_for(tbb::blocked_range<size_t>(0, entries.size(), 1 << 15),
                      [&](const tbb::blocked_range<size_t>& range) {
                          // The inner loop moves i on; contiguousFrom has to give at least one
                          // entry, or the outer loop would not end.
                          for (size_t i = range.begin(); i < range.end();)
                              for (const FileEntry& entry : entries.contiguousFrom(i, range.end()))
                                  column[i++] = value(entry);
                      });
    return column;
}

// The column of `entries` from `previous`, the column of the entries before the edit: stretches the
// batch left alone are copied whole.
template <typename T, typename Value>
std::vector<T> patchColumn(const std::vector<T>& previous, const LiveEdit& edit, const EntryArray& entries,
                           Value value) {
    std::vector<uint32_t> touched = edit.changed; // with the removed ones: where copying stops
    touched.insert(touched.end(), edit.removed.begin(), edit.removed.end());
    std::sort(touched.begin(), touched.end());
    std::vector<T> column;
    column.reserve(entries.size());
    size_t removed = 0;
    size_t from = 0; // the next working position not yet handled
    // Positions count the old entries, while column.size() is the position among the new ones.
    // With previousSize 5, removed {1} and changed {3}, value 0 is copied, 1 dropped, 2 copied,
    // entries[2] read for old 3, and 4 copied.
    for (const uint32_t position : touched) {
        if (position < from) continue; // changed twice
        if (position >= edit.previousSize) break;
        column.insert(column.end(), previous.begin() + std::ptrdiff_t(from), previous.begin() + position);
        // Needs edit.removed ascending like `touched`, so that only the next removal has to be
        // compared.
        if (removed < edit.removed.size() && edit.removed[removed] == position)
            ++removed;
        else
            column.push_back(value(entries[column.size()]));
        from = position + 1;
    }
    if (from < edit.previousSize)
        column.insert(column.end(), previous.begin() + std::ptrdiff_t(from),
                      previous.begin() + edit.previousSize);
    while (column.size() < entries.size())
        column.push_back(value(entries[column.size()])); // added by the batch
    return column;
}

// The bound is exclusive: 4294967294 is kept, while 4294967295 and -1 both give the marker.
uint32_t narrowed(int64_t value) {
    return value >= 0 && value < int64_t(outsideColumn) ? static_cast<uint32_t>(value) : outsideColumn;
}

uint8_t kindValue(const FileEntry& entry) {
    return entrykind::of(entry);
}

uint32_t sizeValue(const FileEntry& entry) {
    return narrowed(entry.size);
}

auto timeValue(DateFieldMode mode) {
    return [mode](const FileEntry& entry) { return narrowed(entry.timestamp(mode)); };
}

} // namespace

KindAndSizeColumns makeKindAndSizeColumns(const EntryArray& entries) {
    return {makeColumn<uint8_t>(entries, kindValue), makeColumn<uint32_t>(entries, sizeValue)};
}

std::vector<uint32_t> makeTimeColumn(const EntryArray& entries, DateFieldMode mode) {
    return makeColumn<uint32_t>(entries, timeValue(mode));
}

KindAndSizeColumns patchKindAndSizeColumns(const KindAndSizeColumns& previous, const LiveEdit& edit,
                                           const EntryArray& entries) {
    // Both columns take the same edit, which keeps them aligned by position.
    return {patchColumn(previous.kinds, edit, entries, kindValue),
            patchColumn(previous.sizes, edit, entries, sizeValue)};
}

std::vector<uint32_t> patchTimeColumn(const std::vector<uint32_t>& previous, const LiveEdit& edit,
                                      const EntryArray& entries, DateFieldMode mode) {
    return patchColumn(previous, edit, entries, timeValue(mode));
}

} // namespace vistrel
