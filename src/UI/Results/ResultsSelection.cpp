/*
 * Works by id in both directions: from the model's members to the rows that show them, and from
 * the table's selected rows to the one that takes the focus. Both directions look ids up in a hash
 * set, so a large selection costs one pass, not nested scans.
 */
#include "UI/Results/ResultsSelection.h"

#include <algorithm>
#include <unordered_set>

namespace vistrel {

namespace {

std::unordered_set<int32_t> idsOf(const std::vector<SearchResultItem>& items) {
    std::unordered_set<int32_t> ids;
    ids.reserve(items.size());
    for (const SearchResultItem& item : items)
        ids.insert(item.id);
    return ids;
}

} // namespace

int firstRowWithID(const std::vector<SearchResultItem>& rows, int32_t id) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [id](const SearchResultItem& row) { return row.id == id; });
    return found == rows.end() ? -1 : int(found - rows.begin());
}

std::vector<int> rowsShowingSelection(const std::vector<SearchResultItem>& rows,
                                      const std::vector<SearchResultItem>& members,
                                      const std::optional<SearchResultItem>& focused) {
    std::vector<int> wanted;
    if (!members.empty()) {
        // A list shows each id once, so the search ends with the last member found: at once for
        // the first row, which every keystroke selects.
        const std::unordered_set<int32_t> ids = idsOf(members);
        // The bound is the set's size because members repeating an id collapse: ids 7, 7 stop
        // after one row. A member that is not listed makes the scan run to the end.
        for (size_t row = 0; row < rows.size() && wanted.size() < ids.size(); ++row)
            if (ids.contains(rows[row].id)) wanted.push_back(int(row));
    }
    // Also reached when there are members but none is listed.
    if (wanted.empty() && focused) {
        if (const int row = firstRowWithID(rows, focused->id); row >= 0) wanted.push_back(row);
    }
    return wanted;
}

int primarySelectionRow(const std::vector<int>& selected, const std::vector<SearchResultItem>& rows,
                        const std::vector<SearchResultItem>& previousMembers, int tableSelectedRow) {
    const std::unordered_set<int32_t> previous = idsOf(previousMembers);
    // Each selected row must index `rows`, as nothing checks it here. With rows 3 and 5 selected
    // before and 2, 3, 5 now, the result is 2.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        if (!previous.contains(rows[size_t(*row)].id)) return *row;
    // The sign is tested first, since -1 cast to size_t would be huge.
    if (tableSelectedRow >= 0 && size_t(tableSelectedRow) < rows.size()) return tableSelectedRow;
    return selected.back();
}

} // namespace vistrel
