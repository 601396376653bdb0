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

} // namespace

void orderAndCap(std::vector<uint32_t>& positions, const IndexSnapshot& snapshot, SortColumn column,
                 bool ascending, size_t limit) {
    const auto entries = snapshot.entries();
    const auto& paths = snapshot.parentPathsLower();
    const int direction = ascending ? 1 : -1;
    const std::unique_ptr<icu::Collator> collator = column == SortColumn::name ? fileNameCollator() : nullptr;

    // The column's order, then its tie rule; 0 leaves the pair to snapshot order.
    auto compare = [&](const FileEntry& x, const FileEntry& y) {
        switch (column) {
        case SortColumn::name:
            return direction * compareNames(collator.get(), x.nameLower(), y.nameLower());
        case SortColumn::path:
            if (int c = compareKeys(paths[static_cast<size_t>(x.parentID)],
                                    paths[static_cast<size_t>(y.parentID)]))
                return direction * c;
            return direction * compareKeys(x.nameLower(), y.nameLower());
        case SortColumn::size:
            if (int c = compareKeys(x.size, y.size)) return direction * c;
            break;
        case SortColumn::modifiedAt:
            if (int c = compareKeys(x.modifiedAt, y.modifiedAt)) return direction * c;
            break;
        case SortColumn::createdAt:
            if (int c = compareKeys(x.createdAt, y.createdAt)) return direction * c;
            break;
        case SortColumn::ext:
            if (int c = compareKeys(x.ext(), y.ext())) return direction * c;
            break;
        }
        return compareKeys(x.nameLower(), y.nameLower()); // ascending whatever the direction
    };
    auto before = [&](uint32_t x, uint32_t y) {
        const int c = compare(entries[x], entries[y]);
        return c != 0 ? c < 0 : x < y;
    };
    if (limit < positions.size()) {
        std::partial_sort(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(limit),
                          positions.end(), before);
        positions.resize(limit);
    } else {
        std::sort(positions.begin(), positions.end(), before);
    }
}

} // namespace vistrel
