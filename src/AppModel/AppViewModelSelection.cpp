// Keyboard moves of the selection, sorting by a clicked column, and the targets of an action.
// Results are matched by id only: a selected item may be an older copy of a listed result.
#include "AppModel/AppViewModel.h"

#include <algorithm>

namespace vistrel {

void AppViewModel::selectFirstResult() {
    const std::vector<SearchResultItem>& results = *results_;
    setSelectedItem(results.empty() ? std::nullopt : std::optional<SearchResultItem>(results.front()));
    setSelectedItems(results.empty() ? std::vector<SearchResultItem>{}
                                     : std::vector<SearchResultItem>{results.front()});
}

void AppViewModel::selectNext(bool extending) {
    moveSelection(+1, extending);
}

void AppViewModel::selectPrevious(bool extending) {
    moveSelection(-1, extending);
}

// The anchor is the newest member of the multi-selection, so that extending and then moving back
// into selected rows only moves the focus. Moves stop at the first and the last row.
void AppViewModel::moveSelection(int step, bool extending) {
    const std::vector<SearchResultItem>& results = *results_;
    if (results.empty()) return;
    const SearchResultItem* anchor = !selectedItems_.empty() ? &selectedItems_.back()
                                     : selectedItem_         ? &*selectedItem_
                                                             : nullptr;
    const auto anchorRow =
        anchor ? std::find_if(results.begin(), results.end(),
                              [id = anchor->id](const SearchResultItem& item) { return item.id == id; })
               : results.end();
    if (anchorRow == results.end()) {
        selectFirstResult();
        return;
    }
    const auto last = static_cast<std::ptrdiff_t>(results.size()) - 1;
    const auto target = std::clamp<std::ptrdiff_t>((anchorRow - results.begin()) + step, 0, last);
    const SearchResultItem& item = results[static_cast<size_t>(target)];
    setSelectedItem(item);
    if (!extending) {
        setSelectedItems({item});
    } else if (std::none_of(selectedItems_.begin(), selectedItems_.end(),
                            [id = item.id](const SearchResultItem& member) { return member.id == id; })) {
        std::vector<SearchResultItem> members = selectedItems_;
        members.push_back(item);
        setSelectedItems(std::move(members));
    }
}

void AppViewModel::toggleSort(SortColumn column) {
    if (column == sortColumn_) {
        setSortAscending(!sortAscending_);
        return;
    }
    setSortColumn(column);
    setSortAscending(column == SortColumn::name || column == SortColumn::path || column == SortColumn::ext);
}

std::vector<SearchResultItem> AppViewModel::targetItems(const SearchResultItem* row) const {
    if (row) {
        const bool inMultiSelection =
            selectedItems_.size() >= 2 &&
            std::any_of(selectedItems_.begin(), selectedItems_.end(),
                        [id = row->id](const SearchResultItem& member) { return member.id == id; });
        return inMultiSelection ? selectedItems_ : std::vector<SearchResultItem>{*row};
    }
    if (!selectedItems_.empty()) return selectedItems_;
    if (selectedItem_) return {*selectedItem_};
    return {};
}

} // namespace vistrel
