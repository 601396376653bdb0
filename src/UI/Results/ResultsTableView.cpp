#include "UI/Results/ResultsTableView.h"

namespace vistrel {

ResultsTableView::ResultsTableView(AppViewModel&, QWidget* parent)
    : QWidget(parent) {}

} // namespace vistrel
