// The seven columns of the results table, in their initial display order. A column's id is the raw
// value of the sort column it stands for; the date period has an id of its own and sorts by the
// time it shows.
#pragma once

#include "Localization/L10n.h"
#include "Models/FileModels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vistrel {

enum class ResultsColumn : uint8_t { name, dateBucket, modifiedAt, createdAt, size, ext, path };

inline constexpr int resultsColumnCount = 7;

struct ResultsColumnSpec {
    ResultsColumn column;
    std::string_view id;
    // Widths in design pixels.
    int width;
    int minimumWidth;
    int maximumWidth;
};

// Indexed by the column's raw value, which is also its logical index in the table.
inline constexpr std::array<ResultsColumnSpec, resultsColumnCount> resultsColumns = {{
    {ResultsColumn::name, "name", 280, 160, 900},
    {ResultsColumn::dateBucket, "dateBucket", 105, 85, 160},
    {ResultsColumn::modifiedAt, "modifiedAt", 130, 115, 200},
    {ResultsColumn::createdAt, "createdAt", 130, 115, 200},
    {ResultsColumn::size, "size", 90, 75, 160},
    {ResultsColumn::ext, "ext", 60, 45, 110},
    {ResultsColumn::path, "path", 310, 140, 1200},
}};

constexpr const ResultsColumnSpec& columnSpec(ResultsColumn column) {
    return resultsColumns[static_cast<size_t>(column)];
}

// The column's title in the interface language, without the sort arrow.
std::string_view columnTitle(ResultsColumn column, const L10n& texts);

// The sort column that the column's id names; none for the date period.
std::optional<SortColumn> sortColumnOf(ResultsColumn column);

// What a click on the column's header sorts by: the date period sorts by the date field it shows.
SortColumn sortColumnForHeaderClick(ResultsColumn column, DateFieldMode dateField);

} // namespace vistrel
