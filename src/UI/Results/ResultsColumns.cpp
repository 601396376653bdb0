/*
 * Gives each column its title and the sort order it stands for, which is found through the
 * column's id.
 */
#include "UI/Results/ResultsColumns.h"

namespace vistrel {

std::string_view columnTitle(ResultsColumn column, const L10n& texts) {
    switch (column) {
    case ResultsColumn::name:
        return texts.colName();
    case ResultsColumn::dateBucket:
        return texts.colDateGroup();
    case ResultsColumn::modifiedAt:
        return texts.colModified();
    case ResultsColumn::createdAt:
        return texts.colCreated();
    case ResultsColumn::size:
        return texts.colSize();
    case ResultsColumn::ext:
        return texts.colExt();
    case ResultsColumn::path:
        return texts.colPath();
    }
    return {};
}

std::optional<SortColumn> sortColumnOf(ResultsColumn column) {
    return sortColumnFromRaw(columnSpec(column).id);
}

SortColumn sortColumnForHeaderClick(ResultsColumn column, DateFieldMode dateField) {
    // Handled first because sortColumnOf() has nothing for the period, and dereferencing an empty
    // optional is undefined. A new column whose id names no sort column would need its own case
    // here too.
    if (column == ResultsColumn::dateBucket)
        return dateField == DateFieldMode::created ? SortColumn::createdAt : SortColumn::modifiedAt;
    return *sortColumnOf(column);
}

} // namespace vistrel
