/*
 * Sorts the entries of an index snapshot by a column and returns their positions, leaving the
 * entries where they are. buildEntryOrder sorts everything in parallel on precomputed keys;
 * patchEntryOrder updates an earlier order after a live edit, comparing through
 * EntryOrder::before. The two must rank any pair alike, because patching does a binary search in a
 * list that the build may have sorted. A change to one comparison therefore needs the same change
 * in the other.
 */
#include "Indexing/EntryOrder.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <unicode/ustring.h>

#include <algorithm>
#include <limits>

namespace vistrel {

namespace {

// -1, 0 or 1. Texts other than names compare by code point; for UTF-8 that is byte order.
template <typename T> int compareKeys(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

bool isNumeric(SortColumn column) {
    return column == SortColumn::size || column == SortColumn::modifiedAt || column == SortColumn::createdAt;
}

int64_t numericKey(const FileEntry& entry, SortColumn column) {
    switch (column) {
    case SortColumn::size:
        return entry.size;
    case SortColumn::createdAt:
        return entry.createdAt;
    default:
        return entry.modifiedAt;
    }
}

// A position with what the build's comparisons read: the numeric key in result order and the name's
// collation sort key, which compares as unsigned bytes exactly as the collator compares the names.
struct Keyed {
    int64_t key = 0;
    std::string_view collationKey;
    uint32_t position = 0;
};

// Fills the collation keys of items[begin, end) into `storage` with one collator.
void attachCollationKeys(const IndexSnapshot& snapshot, std::vector<Keyed>& items, size_t begin, size_t end,
                         std::string& storage) {
    const std::unique_ptr<icu::Collator> collator = fileNameCollator();
    std::vector<UChar> utf16;
    // Offsets rather than views, because storage can move each time it grows.
    std::vector<size_t> ends;
    ends.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const std::string_view name = snapshot.entries()[items[i].position].nameLower();
        const size_t start = storage.size();
        // Without a collator the name's own bytes are the key, the same fallback as in
        // compareNames.
        if (!collator) {
            storage += name;
            ends.push_back(storage.size());
            continue;
        }
        utf16.resize(name.size() + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, name.data(),
                             static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
        int32_t keyLength = 0;
        if (U_SUCCESS(status)) {
            // getSortKey returns the length it needs even when the buffer is too small. A key of
            // 90 bytes fails at 64, then fits on the second pass with a capacity of 90.
            for (int32_t capacity = 64;; capacity = keyLength) {
                storage.resize(start + static_cast<size_t>(capacity));
                keyLength = collator->getSortKey(
                    utf16.data(), length, reinterpret_cast<uint8_t*>(storage.data() + start), capacity);
                if (keyLength <= capacity) break;
            }
        }
        // Cuts the unused tail, so the next key starts right after this one; a failed conversion
        // leaves a length of zero and an empty key.
        storage.resize(start + static_cast<size_t>(keyLength));
        ends.push_back(storage.size());
    }
    // The storage no longer moves: point the items at their keys.
    size_t start = 0;
    for (size_t i = begin; i < end; ++i) {
        items[i].collationKey = std::string_view(storage).substr(start, ends[i - begin] - start);
        start = ends[i - begin];
    }
}

// parallel_sort is not stable, so each comparison passed in must break ties itself to give a
// repeatable order.
template <typename Before> void parallelSort(std::vector<Keyed>& items, Before before) {
    tbb::parallel_sort(items.begin(), items.end(), before);
}

} // namespace

std::unique_ptr<icu::Collator> fileNameCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !collator) return nullptr;
    // Secondary strength tells accents apart but not upper and lower case, and numeric collation
    // puts "file2" before "file10".
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

EntryOrder::EntryOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending)
    : snapshot_(snapshot), column_(column), direction_(ascending ? 1 : -1), collator_(fileNameCollator()) {}

int EntryOrder::compareNames(std::string_view x, std::string_view y) const {
    if (collator_ == nullptr) return compareKeys(x, y);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator_->compareUTF8(icu::StringPiece(x.data(), static_cast<int32_t>(x.size())),
                               icu::StringPiece(y.data(), static_cast<int32_t>(y.size())), status);
    return U_SUCCESS(status) ? static_cast<int>(result) : 0;
}

bool EntryOrder::before(uint32_t x, uint32_t y) const {
    const FileEntry& a = snapshot_.entries()[x];
    const FileEntry& b = snapshot_.entries()[y];
    int c = 0;
    if (column_ == SortColumn::name) {
        c = direction_ * compareNames(a.nameLower(), b.nameLower());
    } else if (column_ == SortColumn::path) {
        const auto& paths = snapshot_.parentPathsLower();
        c = compareKeys(paths[static_cast<size_t>(a.parentID)], paths[static_cast<size_t>(b.parentID)]);
        if (c == 0) c = compareNames(a.nameLower(), b.nameLower()); // in the path's direction
        c *= direction_;
    } else {
        // Equal keys of the numeric columns and of ext: names ascending, whatever the direction.
        c = direction_ * (isNumeric(column_) ? compareKeys(numericKey(a, column_), numericKey(b, column_))
                                             : compareKeys(a.ext(), b.ext()));
        if (c == 0) c = compareNames(a.nameLower(), b.nameLower());
    }
    // Equal entries fall back to ascending positions in both directions, which makes this a strict
    // total order.
    return c != 0 ? c < 0 : x < y;
}

std::vector<uint32_t> buildEntryOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending) {
    const size_t n = snapshot.entries().size();
    std::vector<Keyed> items(n);
    constexpr size_t parts = 64;
    std::vector<std::string> keyStorage(parts);
    // Rounded up so that 64 parts cover everything: 130 entries give parts of 3, part 43 holds
    // only the last one, and later parts are empty.
    const size_t partSize = (n + parts - 1) / parts;
    const bool numeric = isNumeric(column);
    // Each part writes only its own stretch of items and its own storage string, so no lock is
    // needed. keyStorage keeps its size, so the views into its strings stay valid through the
    // sort.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, parts, 1), [&](const tbb::blocked_range<size_t>& range) {
        for (size_t part = range.begin(); part != range.end(); ++part) {
            const size_t begin = std::min(part * partSize, n);
            const size_t end = std::min(begin + partSize, n);
            for (size_t i = begin; i < end; ++i) {
                items[i].position = static_cast<uint32_t>(i);
                if (numeric) {
                    // Descending turns 5 and 3 into -6 and -4, so the plain less-than below puts 5
                    // first.
                    const int64_t key = numericKey(snapshot.entries()[i], column);
                    // Inverting the bits reverses the order without overflow.
                    items[i].key = ascending ? key : ~key;
                }
            }
            attachCollationKeys(snapshot, items, begin, end, keyStorage[part]);
        }
    });
    const int direction = ascending ? 1 : -1;
    auto byPosition = [](const Keyed& x, const Keyed& y) { return x.position < y.position; };
    if (column == SortColumn::name) {
        parallelSort(items, [&](const Keyed& x, const Keyed& y) {
            const int c = direction * compareKeys(x.collationKey, y.collationKey);
            return c != 0 ? c < 0 : byPosition(x, y);
        });
    } else if (numeric) {
        parallelSort(items, [&](const Keyed& x, const Keyed& y) {
            if (x.key != y.key) return x.key < y.key;
            const int c = compareKeys(x.collationKey, y.collationKey);
            return c != 0 ? c < 0 : byPosition(x, y);
        });
    } else if (column == SortColumn::path) {
        const auto& paths = snapshot.parentPathsLower();
        const auto& entries = snapshot.entries();
        parallelSort(items, [&](const Keyed& x, const Keyed& y) {
            int c = compareKeys(paths[static_cast<size_t>(entries[x.position].parentID)],
                                paths[static_cast<size_t>(entries[y.position].parentID)]);
            if (c == 0) c = compareKeys(x.collationKey, y.collationKey);
            // Applied after the name tie-break, so a descending path order also reverses the names
            // within a folder.
            c *= direction;
            return c != 0 ? c < 0 : byPosition(x, y);
        });
    } else {
        const auto& entries = snapshot.entries();
        parallelSort(items, [&](const Keyed& x, const Keyed& y) {
            int c = direction * compareKeys(entries[x.position].ext(), entries[y.position].ext());
            if (c == 0) c = compareKeys(x.collationKey, y.collationKey);
            return c != 0 ? c < 0 : byPosition(x, y);
        });
    }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = items[i].position;
    return order;
}

// Works with positions in the list as it stood before removal: old entries up to
// edit.previousSize, then the appended ones. Entries that changed or are new get sorted by
// themselves and merged into the rest, which saves sorting the whole index again. previous must
// have been made for the same column and direction.
std::vector<uint32_t> patchEntryOrder(const std::vector<uint32_t>& previous, const LiveEdit& edit,
                                      const IndexSnapshot& snapshot, SortColumn column, bool ascending) {
    constexpr uint32_t gone = std::numeric_limits<uint32_t>::max();
    const size_t n = snapshot.entries().size();
    const size_t workingSize = n + edit.removed.size();
    // Where each working position ends up once the removed entries are dropped.
    std::vector<uint32_t> newPosition(workingSize);
    // Needs edit.removed in ascending order. With six working entries and entry 1 removed,
    // positions 0 to 5 map to 0, gone, 1, 2, 3, 4.
    for (size_t p = 0, r = 0, next = 0; p < workingSize; ++p) {
        if (r < edit.removed.size() && edit.removed[r] == p) {
            newPosition[p] = gone;
            ++r;
        } else {
            newPosition[p] = static_cast<uint32_t>(next++);
        }
    }
    const EntryOrder order(snapshot, column, ascending);
    auto before = [&order](uint32_t x, uint32_t y) { return order.before(x, y); };
    std::vector<uint32_t> moved;
    // Each changed position must be listed once and not be removed as well, or gone would be
    // pushed and later used as an index.
    for (uint32_t p : edit.changed) {
        moved.push_back(newPosition[p]);
        newPosition[p] = gone; // not kept in place: merged in below
    }
    // An appended entry that was also listed as changed is marked gone by now, so it is not added
    // twice.
    for (size_t p = edit.previousSize; p < workingSize; ++p)
        if (newPosition[p] != gone) moved.push_back(newPosition[p]);
    std::sort(moved.begin(), moved.end(), before);

    // The untouched entries keep their order: their keys are as they were, and dropping entries
    // keeps the positions of the others in the same relative order.
    std::vector<uint32_t> kept;
    kept.reserve(n);
    for (uint32_t p : previous)
        if (newPosition[p] != gone) kept.push_back(newPosition[p]);
    std::vector<uint32_t> patched;
    patched.reserve(n);
    auto from = kept.begin();
    for (uint32_t position : moved) {
        // moved is sorted, so each search can start where the last insertion was made. With kept
        // 0, 1, 3 and moved 4, 2, where 4 ranks between 0 and 1 and 2 ranks after 3, the result is
        // 0, 4, 1, 3, 2.
        const auto at = std::lower_bound(from, kept.end(), position, before);
        patched.insert(patched.end(), from, at);
        patched.push_back(position);
        from = at;
    }
    patched.insert(patched.end(), from, kept.end());
    return patched;
}

} // namespace vistrel
