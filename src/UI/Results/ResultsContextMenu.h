// The entries of the results table's context menu, made afresh each time it opens: open, the
// applications that can open the clicked result, show in the file manager, the three copies, the
// filter by the clicked result's folder, and the trash. Every entry acts on the model's selection.
#pragma once

#include "Models/FileModels.h"

class QMenu;

namespace vistrel {

class AppViewModel;

void fillResultsContextMenu(QMenu& menu, AppViewModel& model, const SearchResultItem& clicked);

} // namespace vistrel
