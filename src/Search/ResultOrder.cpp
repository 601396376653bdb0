/*
 * Puts result positions into the order of a sort column and direction, keeps the first of them,
 * and merges lists ordered this way. Each position first becomes an item through ranked, which
 * stores a numeric key already turned for the direction; keepFirst adds collation keys for the
 * name column, then selects and sorts. mergeFirst compares items by those stored keys, so its
 * lists must have been through keepFirst of the same column and direction, with their key storage
 * still alive. Every comparison ends on the snapshot position, so two distinct positions never
 * tie.
 */
#include "Search/ResultOrder.h"

#include <unicode/coll.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <queue>

namespace vistrel {

namespace {

// The platform's file-name order: the current locale's collation, digit runs by numeric value,
// letter case ignored (secondary strength: accents still count).
std::unique_ptr<icu::Collator> fileNameCollator() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !collator) return nullptr;
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    // On failure the caller gets null, and names then compare by their bytes instead.
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// -1, 0 or 1. Texts other than names compare by code point; for UTF-8 that is byte order.
template <typename T> int compareKeys(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

int compareNames(const icu::Collator* collator, std::string_view x, std::string_view y) {
    if (collator == nullptr) return compareKeys(x, y);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compareUTF8(icu::StringPiece(x.data(), static_cast<int32_t>(x.size())),
                              icu::StringPiece(y.data(), static_cast<int32_t>(y.size())), status);
    // ICU's results are -1, 0 and 1, so callers can multiply them by the direction. A failed
    // comparison counts as equal and leaves the decision to the snapshot position.
    return U_SUCCESS(status) ? static_cast<int>(result) : 0;
}

template <typename Before> void keepFirstBy(std::vector<RankedPosition>& items, size_t limit, Before before) {
    if (limit < items.size()) {
        // Moves the first `limit` items to the front in no particular order, so that only those
        // are sorted below. The check above guarantees that the iterator at `limit` points to an
        // item.
        std::nth_element(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(limit), items.end(),
                         before);
        items.resize(limit);
    }
    std::sort(items.begin(), items.end(), before);
}

template <typename Before>
std::vector<uint32_t> mergeFirstBy(const std::vector<std::span<const RankedPosition>>& lists, size_t limit,
                                   Before before) {
    // A heap of the lists' heads; the top is the head that comes first.
    using Head = std::pair<const RankedPosition*, size_t>; // item, list
    // priority_queue keeps its greatest element on top, so the arguments are swapped to bring up
    // the head that comes first.
    auto after = [&before](const Head& x, const Head& y) { return before(*y.first, *x.first); };
    std::priority_queue<Head, std::vector<Head>, decltype(after)> heads(after);
    // Index of the item each list supplies next; it starts at 1 because item 0 goes into the heap
    // at once.
    std::vector<size_t> next(lists.size(), 1);
    for (size_t l = 0; l < lists.size(); ++l)
        if (!lists[l].empty()) heads.push({&lists[l][0], l});
    std::vector<uint32_t> merged;
    // The reservation is bounded because `limit` may be far larger than the number of items; the
    // vector still grows past 4096 when needed.
    merged.reserve(std::min(limit, size_t(4096)));
    while (merged.size() < limit && !heads.empty()) {
        const auto [item, list] = heads.top();
        heads.pop();
        merged.push_back(item->position);
        if (next[list] < lists[list].size()) heads.push({&lists[list][next[list]++], list});
    }
    return merged;
}

} // namespace

// The collator is made for every column, since the numeric, path and ext columns use names to
// settle ties. The snapshot is held by reference and must outlive this object.
ResultOrder::ResultOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending)
    : snapshot_(snapshot), column_(column),
      numeric_(column == SortColumn::size || column == SortColumn::modifiedAt ||
               column == SortColumn::createdAt),
      direction_(ascending ? 1 : -1), collator_(fileNameCollator()) {}

int64_t ResultOrder::numericKey(const FileEntry& entry) const {
    switch (column_) {
    case SortColumn::size:
        return entry.size;
    case SortColumn::createdAt:
        return entry.createdAt;
    default:
        return entry.modifiedAt;
    }
}

RankedPosition ResultOrder::ranked(uint32_t position) const {
    RankedPosition item;
    item.position = position;
    if (numeric_) {
        const FileEntry& entry = snapshot_.entries()[position];
        // Stored in result order: inverting the bits reverses it without overflow.
        item.key = direction_ > 0 ? numericKey(entry) : ~numericKey(entry);
    }
    return item;
}

// Equal keys of the numeric columns and of ext: names ascending in the file-name order, then
// snapshot order.
bool ResultOrder::tieBefore(uint32_t x, uint32_t y) const {
    const auto entries = snapshot_.entries();
    const int c = compareNames(collator_.get(), entries[x].nameLower(), entries[y].nameLower());
    // The direction plays no part here: names and positions run ascending even when the column is
    // descending.
    return c != 0 ? c < 0 : x < y;
}

// The columns without a numeric key compare the entries themselves.
bool ResultOrder::entryBefore(uint32_t x, uint32_t y) const {
    const FileEntry& a = snapshot_.entries()[x];
    const FileEntry& b = snapshot_.entries()[y];
    int c = 0;
    if (column_ == SortColumn::name) {
        c = direction_ * compareNames(collator_.get(), a.nameLower(), b.nameLower());
    } else if (column_ == SortColumn::path) {
        const auto& paths = snapshot_.parentPathsLower();
        c = compareKeys(paths[static_cast<size_t>(a.parentID)], paths[static_cast<size_t>(b.parentID)]);
        if (c == 0)
            c = compareNames(collator_.get(), a.nameLower(), b.nameLower()); // in the path's direction
        // Applied after the name comparison, so a descending path order also reverses the names
        // within one folder.
        c *= direction_;
    } else {
        c = direction_ * compareKeys(a.ext(), b.ext());
        if (c == 0) return tieBefore(x, y);
    }
    return c != 0 ? c < 0 : x < y;
}

inline bool ResultOrder::numericBefore(const RankedPosition& x, const RankedPosition& y) const {
    // The keys already carry the direction, so the smaller one comes first either way.
    if (x.key != y.key) return x.key < y.key;
    return tieBefore(x.position, y.position);
}

bool ResultOrder::before(const RankedPosition& x, const RankedPosition& y) const {
    // Reads the keys that attachCollationKeys set. Without a collator no keys exist, and
    // entryBefore compares the names by bytes.
    if (column_ == SortColumn::name && collator_) {
        // Sort keys compare as unsigned bytes exactly as the collator compares the names.
        const int c = direction_ * compareKeys(x.collationKey, y.collationKey);
        return c != 0 ? c < 0 : x.position < y.position;
    }
    return numeric_ ? numericBefore(x, y) : entryBefore(x.position, y.position);
}

// Makes each name's sort key once, so that the many comparisons of a sort become plain byte
// comparisons. Clearing keyStorage invalidates the keys of any list that used it before.
void ResultOrder::attachCollationKeys(std::vector<RankedPosition>& items, std::string& keyStorage) const {
    std::vector<UChar> utf16;
    std::vector<size_t> ends;
    ends.reserve(items.size());
    keyStorage.clear();
    for (const RankedPosition& item : items) {
        const std::string_view name = snapshot_.entries()[item.position].nameLower();
        // UTF-16 never needs more units than UTF-8 has bytes; the extra one holds the terminator
        // and keeps the buffer non-empty for an empty name.
        utf16.resize(name.size() + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        // Malformed bytes become U+FFFD instead of failing the conversion.
        u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, name.data(),
                             static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
        const size_t start = keyStorage.size();
        int32_t keyLength = 0;
        if (U_SUCCESS(status)) {
            // getSortKey returns the full length even when the key does not fit. A key of 90 bytes
            // reports 90 at capacity 64, and the second round, with capacity 90, holds it.
            for (int32_t capacity = 64;; capacity = keyLength) {
                keyStorage.resize(start + static_cast<size_t>(capacity));
                keyLength = collator_->getSortKey(
                    utf16.data(), length, reinterpret_cast<uint8_t*>(keyStorage.data() + start), capacity);
                if (keyLength <= capacity) break;
            }
        }
        // Cuts the unused room, so the next key starts right after this one. After a failed
        // conversion the length is 0 and the key is empty.
        keyStorage.resize(start + static_cast<size_t>(keyLength));
        // Offsets are recorded rather than views, because a later resize may move the storage.
        ends.push_back(keyStorage.size());
    }
    // The storage no longer moves: point the items at their keys.
    size_t start = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].collationKey = std::string_view(keyStorage).substr(start, ends[i] - start);
        start = ends[i];
    }
}

void ResultOrder::keepFirst(std::vector<RankedPosition>& items, size_t limit, std::string& keyStorage) const {
    // All items need their keys before the cut, since the selection compares them too.
    if (column_ == SortColumn::name && collator_) attachCollationKeys(items, keyStorage);
    // The numeric columns, the usual ones, get a comparison that the sort can inline.
    if (numeric_)
        keepFirstBy(items, limit, [this](const auto& x, const auto& y) { return numericBefore(x, y); });
    else
        keepFirstBy(items, limit, [this](const auto& x, const auto& y) { return before(x, y); });
}

std::vector<uint32_t> ResultOrder::mergeFirst(const std::vector<std::span<const RankedPosition>>& lists,
                                              size_t limit) const {
    if (numeric_)
        return mergeFirstBy(lists, limit,
                            [this](const auto& x, const auto& y) { return numericBefore(x, y); });
    return mergeFirstBy(lists, limit, [this](const auto& x, const auto& y) { return before(x, y); });
}

} // namespace vistrel
