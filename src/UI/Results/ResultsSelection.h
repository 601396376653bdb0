// The rules between the model's selection and the table's selected rows, over the table's rows.
// The model holds results by id only: a selected item may be a stale copy of a listed row.
#pragma once

#include "Models/FileModels.h"

#include <optional>
#include <vector>

namespace vistrel {

// The first row showing `id`, or -1.
int firstRowWithID(const std::vector<SearchResultItem>& rows, int32_t id);

// The rows that show the model's selection, ascending: every row whose id is a member's; without
// such a row, the first row of the focused item.
std::vector<int> rowsShowingSelection(const std::vector<SearchResultItem>& rows,
                                      const std::vector<SearchResultItem>& members,
                                      const std::optional<SearchResultItem>& focused);

// The row that becomes the focused result when the table's selection changes to `selected`
// (ascending rows of the table, not empty), against the members selected before: the highest row
// that was not a member; when all were, the table's own selected row if it is a row; else the
// highest selected row.
int primarySelectionRow(const std::vector<int>& selected, const std::vector<SearchResultItem>& rows,
                        const std::vector<SearchResultItem>& previousMembers, int tableSelectedRow);

} // namespace vistrel
