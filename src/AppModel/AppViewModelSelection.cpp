// Keyboard moves of the selection, sorting by a clicked column, and the targets of an action.
// Results are matched by id only: a selected item may be an older copy of a listed result.
#include "AppModel/AppViewModel.h"

#include <algorithm>

namespace vistrel {

void AppViewModel::selectNext(bool extending) {
    moveSelection(+1, extending);
}

void AppViewModel::selectPrevious(bool extending) {
    moveSelection(-1, extending);
}

// The anchor is the newest member of the multi-selection, so that extending and then moving back
// into selected rows only moves the focus. Moves stop at the first and the last row.
void AppViewModel::moveSelection(int step, bool extending) {
    if (results_.empty()) return;
    const SearchResultItem* anchor = !selectedItems_.empty() ? &selectedItems_.back()
                                     : selectedItem_         ? &*selectedItem_
                                                             : nullptr;
    const auto anchorRow =
        anchor ? std::find_if(results_.begin(), results_.end(),
                              [id = anchor->id](const SearchResultItem& item) { return item.id == id; })
               : results_.end();
    if (anchorRow == results_.end()) {
        setSelectedItem(results_.front());
        setSelectedItems({results_.front()});
        return;
    }
    const auto last = static_cast<std::ptrdiff_t>(results_.size()) - 1;
    const auto target = std::clamp<std::ptrdiff_t>((anchorRow - results_.begin()) + step, 0, last);
    const SearchResultItem& item = results_[static_cast<size_t>(target)];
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
