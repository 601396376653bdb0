#include "UI/Results/ResultsHeaderView.h"

namespace vistrel {

ResultsHeaderView::ResultsHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// The first model, or one with other columns, still lays the sections out.
void ResultsHeaderView::reset() {
    if (!model() || count() != model()->columnCount()) QHeaderView::reset();
}

void ResultsHeaderView::currentChanged(const QModelIndex&, const QModelIndex&) {}

void ResultsHeaderView::selectionChanged(const QItemSelection&, const QItemSelection&) {}

} // namespace vistrel
