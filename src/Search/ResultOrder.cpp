#include "Search/ResultOrder.h"

#include <unicode/coll.h>

#include <algorithm>
#include <memory>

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
    return U_SUCCESS(status) ? static_cast<int>(result) : 0;
}

// Leaves the first `limit` items of the strict total order `before`, in that order, without
// sorting the rest.
template <typename T, typename Before> void keepFirstOf(std::vector<T>& items, size_t limit, Before before) {
    if (limit < items.size()) {
        std::nth_element(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(limit), items.end(),
                         before);
        items.resize(limit);
    }
    std::sort(items.begin(), items.end(), before);
}

// A numeric sort key beside its position, so that most comparisons read neither entry.
struct KeyedPosition {
    int64_t key;
    uint32_t position;
};

bool isNumeric(SortColumn column) {
    return column == SortColumn::size || column == SortColumn::modifiedAt || column == SortColumn::createdAt;
}

} // namespace

ResultOrder::ResultOrder(const IndexSnapshot& snapshot, SortColumn column, bool ascending)
    : snapshot_(snapshot), column_(column), direction_(ascending ? 1 : -1),
      collator_(column == SortColumn::name ? fileNameCollator() : nullptr) {}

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

// Equal keys of the numeric columns and of ext: lower-cased names ascending, then snapshot order.
bool ResultOrder::tieBefore(uint32_t x, uint32_t y) const {
    const auto entries = snapshot_.entries();
    const int c = compareKeys(entries[x].nameLower(), entries[y].nameLower());
    return c != 0 ? c < 0 : x < y;
}

bool ResultOrder::before(uint32_t x, uint32_t y) const {
    const FileEntry& a = snapshot_.entries()[x];
    const FileEntry& b = snapshot_.entries()[y];
    int c = 0;
    switch (column_) {
    case SortColumn::name:
        c = direction_ * compareNames(collator_.get(), a.nameLower(), b.nameLower());
        break;
    case SortColumn::path: {
        const auto& paths = snapshot_.parentPathsLower();
        c = compareKeys(paths[static_cast<size_t>(a.parentID)], paths[static_cast<size_t>(b.parentID)]);
        if (c == 0) c = compareKeys(a.nameLower(), b.nameLower()); // in the same direction as the path
        c *= direction_;
        break;
    }
    case SortColumn::ext:
        c = direction_ * compareKeys(a.ext(), b.ext());
        if (c == 0) return tieBefore(x, y);
        break;
    default:
        c = direction_ * compareKeys(numericKey(a), numericKey(b));
        if (c == 0) return tieBefore(x, y);
        break;
    }
    return c != 0 ? c < 0 : x < y;
}

void ResultOrder::keepFirst(std::vector<uint32_t>& positions, size_t limit) const {
    if (!isNumeric(column_)) {
        keepFirstOf(positions, limit, [this](uint32_t x, uint32_t y) { return before(x, y); });
        return;
    }
    std::vector<KeyedPosition> keyed;
    keyed.reserve(positions.size());
    for (uint32_t position : positions)
        keyed.push_back({numericKey(snapshot_.entries()[position]), position});
    keepFirstOf(keyed, limit, [this](const KeyedPosition& x, const KeyedPosition& y) {
        if (x.key != y.key) return direction_ * compareKeys(x.key, y.key) < 0;
        return tieBefore(x.position, y.position);
    });
    positions.resize(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        positions[i] = keyed[i].position;
}

} // namespace vistrel
